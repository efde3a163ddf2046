/*
 * Keeps a registry of chain-data types, reading it from and writing it to an ini settings file,
 * and derives band geometry and labels from a type and its records. vSfChainTypeRegistryRead has
 * to run before the drawing sections are read, because those only fill in types that are already
 * registered. Each entry travels as one whole string from ReadEntry to an item parser, and the
 * entry-text functions build the same name:value items for writing. A type carries separate
 * drawing settings for plan and section, and a plan flag picks between them.
 */
#include "roaddb/chaintype.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <new>

#include "foundation/geo.h"
#include "foundation/str.h"
#include "foundation/textitem.h"
#include "roaddb/chaindata.h"
#include "vntlib.h"

namespace {

// Entries of the types section and of both drawing sections are keyed by the type id, which is how
// a drawing entry finds its type.
constexpr const char* kInfoTypesSection = "ChainDataInfoTypes";
constexpr const char* kTypesSection = "ChainDataTypes";
constexpr const char* kPlanDrawSection = "ChainDataPlanDraw";
constexpr const char* kSectionDrawSection = "ChainDataSectionDraw";

constexpr int kKeySize = 40;            // an entry's key: a decimal id
constexpr int kEntrySize = 2048;        // first read of an entry; longer ones are read again whole
constexpr int kFieldTextMax = 127;      // one field of a Fields item before it is split

const char* DrawSection(int plan) { return plan ? kPlanDrawSection : kSectionDrawSection; }

// ---------------------------------------------------------------------------------------------
// Whole entries

// One entry of the selected section, read whole: a value that fills the buffer is read again by its
// key with a buffer twice as large until it fits. Keeps the cut value when the key does not find it.
bool ReadEntry(VntInif* ini, bool first, char* key, std::string& value) {
  std::string buf(kEntrySize, '\0');
  // The key goes into the caller's buffer, where the longer read below needs it to look the same
  // entry up again.
  const bool ok = first ? boVntInifGetFirstEntry(ini, key, kKeySize, buf.data(), kEntrySize)
                        : boVntInifGetNextEntry(ini, key, kKeySize, buf.data(), kEntrySize);
  if (!ok) return false;
  size_t len = std::strlen(buf.c_str());
  // A value that exactly fills the buffer cannot be told from a cut one, so it is read again too:
  // in 2048 bytes a length of 2047 leads to a second read with 4096.
  while (len + 1 >= buf.size()) {
    std::string bigger(buf.size() * 2, '\0');
    // The longer text is accepted only when it begins with the part already read. A lookup by key
    // that lands on a different entry is thereby rejected and the first text stays.
    if (!boVntInifGetEntry(ini, key, nullptr, bigger.data(), static_cast<int>(bigger.size())) ||
        std::strncmp(bigger.c_str(), buf.c_str(), len) != 0)
      break;
    buf.swap(bigger);
    len = std::strlen(buf.c_str());
  }
  value.assign(buf.c_str(), len);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Writing

// A text in double quotes as the item reader reads it back: a quote mark, and a backslash that would
// otherwise start an escape or escape the closing quote mark, are preceded by a backslash; a line
// end, which an ini entry cannot hold, becomes a blank.
void AppendEscaped(std::string& out, const char* text) {
  for (const char* p = text; *p; ++p) {
    if (*p == '\r' || *p == '\n') {
      out += ' ';
      continue;
    }
    // A backslash before an ordinary character stays single, so a\b is written unchanged. A text
    // ending in a backslash gets a second one, or the closing quote mark would be taken as
    // escaped.
    if (*p == '"' || (*p == '\\' && (p[1] == '"' || p[1] == '\\' || p[1] == '\0'))) out += '\\';
    out += *p;
  }
}

// The closing blank separates this item from the next, so callers can append items one after
// another.
void PutQuoted(std::string& out, const char* name, const char* text) {
  out += name;
  out += ":\"";
  AppendEscaped(out, text);
  out += "\" ";
}

void PutInt(std::string& out, const char* name, int value) { out += fmt::format("{}:{} ", name, value); }

// Copies the value into a fixed text field, at most size - 1 characters.
template <size_t N>
void CopyTo(char (&dst)[N], const char* src, int max = static_cast<int>(N) - 1) {
  // sStrCopy takes the buffer size including the terminator, hence max + 1. A caller may pass a
  // smaller max than the field allows, as is done for Fig.
  sStrCopy(dst, src, max + 1);
}

// ---------------------------------------------------------------------------------------------
// Reading a type entry

// Fields:(name,default[,s];...) into the type: at most 15 fields.
void ReadFields(SfChainType* type, char* value) {
  // A value without parentheses is taken as the bare list. The list is cut up in place, so the
  // caller's text is changed.
  char* list = sStrInParens(value);
  if (!list) list = value;
  type->fieldCount = 0;
  if (!*list) return;
  char* p = list;
  // The list w,0.5,s;h,1 gives field 0 with name w, default 0.5 and flag 1, and field 1 with name
  // h, default 1 and flag 0. Parts beyond kSfChainTypeMaxFields are ignored.
  while (p && type->fieldCount < kSfChainTypeMaxFields) {
    char* sep = std::strchr(p, ';');
    if (sep) *sep = '\0';
    char field[kFieldTextMax + 1];
    sStrCopy(field, p, sizeof field);
    // An empty part still takes an index, so a;;b gives three fields and b keeps index 2. Records
    // address their values by this index.
    const int i = type->fieldCount++;
    char* def = std::strchr(field, ',');
    char* flag = nullptr;
    if (def) {
      *def++ = '\0';
      flag = std::strchr(def, ',');
      if (flag) *flag++ = '\0';
    }
    CopyTo(type->fieldNames[i], field);
    // A default counts only together with a name; a part with an empty name gets an empty default.
    CopyTo(type->fieldDefaults[i], field[0] && def ? def : "");
    type->fieldFlags[i] = flag && flag[0] == 's' ? 1 : 0;
    p = sep ? sep + 1 : nullptr;
  }
}

// The items of a "ChainDataTypes" value into type.
void ReadTypeItems(SfChainType* type, std::string& text) {
  char* cursor = text.data();
  char* value = nullptr;
  while (char* name = sStrNextItem(&cursor, &value)) {
    // An item without a value is passed over, so the type keeps what the caller set beforehand,
    // such as the defaults derived from its id.
    if (!value || !*value) continue;
    if (iStrCompareNoCase(name, "Descr") == 0) CopyTo(type->Descr, value);
    else if (iStrCompareNoCase(name, "InfoType") == 0) type->InfoType = iStrToInt(value, nullptr);
    else if (iStrCompareNoCase(name, "InheritType") == 0) type->InheritType = iStrToInt(value, nullptr);
    else if (iStrCompareNoCase(name, "OwnerType") == 0) type->OwnerType = iStrToInt(value, nullptr);
    else if (iStrCompareNoCase(name, "ReflineType") == 0) type->ReflineType = iStrToInt(value, nullptr);
    else if (iStrCompareNoCase(name, "PTheme") == 0) CopyTo(type->PTheme, value);
    else if (iStrCompareNoCase(name, "LTheme") == 0) CopyTo(type->LTheme, value);
    else if (iStrCompareNoCase(name, "Fields") == 0) ReadFields(type, value);
  }
}

// The drawing items: integers and decimals by table, the rest by hand.
struct DrawIntItem {
  const char* name;
  // Pointer to the member that receives the number, so one loop can serve every row of the table.
  int SfChainDraw::*field;
  // When true, the item is accepted only while plan settings are read and is ignored in a section
  // entry.
  bool planOnly;
};
// A new integer item needs a row here to be read and a matching line in SfChainDrawEntryText to be
// written.
constexpr DrawIntItem kDrawIntItems[] = {
    {"LType", &SfChainDraw::LType, false},         {"LColor", &SfChainDraw::LColor, false},
    {"FigColor", &SfChainDraw::FigColor, false},   {"FigRotMet", &SfChainDraw::FigRotMet, false},
    {"Text", &SfChainDraw::Text, false},           {"TextColor", &SfChainDraw::TextColor, false},
    {"TextFrame", &SfChainDraw::TextFrame, false}, {"GdpLayer", &SfChainDraw::GdpLayer, true},
};
struct DrawFloatItem {
  const char* name;
  float SfChainDraw::*field;
};
constexpr DrawFloatItem kDrawFloatItems[] = {
    {"LScale", &SfChainDraw::LScale}, {"FScale", &SfChainDraw::FScale},   {"TextH", &SfChainDraw::TextH},
    {"TextRot", &SfChainDraw::TextRot}, {"TextDx", &SfChainDraw::TextDx}, {"TextDy", &SfChainDraw::TextDy},
};

// Reads the drawing items into draw; true when a TextFrame item was given.
bool ReadDrawItems(SfChainDraw* draw, std::string& text, int plan) {
  bool frameGiven = false;
  char* cursor = text.data();
  char* value = nullptr;
  while (char* name = sStrNextItem(&cursor, &value)) {
    if (!value || !*value) continue;
    bool done = false;
    for (const DrawIntItem& item : kDrawIntItems) {
      if (iStrCompareNoCase(name, item.name) != 0 || (item.planOnly && !plan)) continue;
      draw->*item.field = iStrToInt(value, nullptr);
      // Reported to the caller because the stored value alone cannot tell an explicit TextFrame:0
      // from a missing item.
      if (item.field == &SfChainDraw::TextFrame) frameGiven = true;
      done = true;
    }
    // done keeps a name already matched in the integer table from being handled again here or in
    // the code below.
    for (const DrawFloatItem& item : kDrawFloatItems)
      if (!done && iStrCompareNoCase(name, item.name) == 0) {
        draw->*item.field = static_cast<float>(dStrToDouble(value, nullptr));
        done = true;
      }
    if (done) continue;
    if (iStrCompareNoCase(name, "Fig") == 0) CopyTo(draw->Fig, value, 14);
    else if (iStrCompareNoCase(name, "TextEraseBackground") == 0)
      draw->TextEraseBackground = iStrToInt(value, nullptr) != 0 ? 1 : 0;
  }
  return frameGiven;
}

}  // namespace

// =============================================================================================
// Registry

SfChainTypeRegistryHolder* pSfChainTypeRegistryOpen(const char* iniPath) {
  if (!iniPath || !*iniPath) return nullptr;
  // The file is opened only to find out whether it can be read, and is closed at once. The
  // registry returned is still empty; vSfChainTypeRegistryRead fills it.
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifRead);
  if (!ini) return nullptr;
  vVntInifClose(ini);
  auto* holder = new (std::nothrow) SfChainTypeRegistryHolder;
  if (!holder) return nullptr;
  holder->registry.reset(new (std::nothrow) SfChainTypeRegistry);
  if (!holder->registry) {
    // A holder without a registry is never handed out, so the caller has just the one null result
    // to check.
    delete holder;
    return nullptr;
  }
  return holder;
}

void vSfChainTypeRegistryHolderFree(SfChainTypeRegistryHolder* holder) { delete holder; }

// Empties a registry that already exists and returns the same pointer. It does not construct
// anything, so reg must be null or a live object.
SfChainTypeRegistry* SfChainTypeRegistryInit(SfChainTypeRegistry* reg) {
  vSfChainTypeRegistryDestroy(reg);
  return reg;
}

void vSfChainTypeRegistryDestroy(SfChainTypeRegistry* reg) {
  if (!reg) return;
  reg->infoTypes.clear();
  reg->types.clear();
}

// reg must have been created with new; null is accepted.
void vSfChainTypeRegistryDelete(SfChainTypeRegistry* reg) {
  vSfChainTypeRegistryDestroy(reg);
  delete reg;
}

// The result points into the registry's own list and must not be kept once types are added or the
// registry is cleared.
SfChainType* pSfChainTypeRegistryFind(SfChainTypeRegistry* reg, int id) {
  if (!reg) return nullptr;
  for (SfChainType& t : reg->types)
    if (t.id == id) return &t;
  return nullptr;
}

SfChainType* pSfChainTypeFind(SfChainTypeRegistry* reg, int id) { return pSfChainTypeRegistryFind(reg, id); }

const SfChainType* pSfChainTypeFind(const SfChainTypeRegistry* reg, int id) {
  // The cast is sound because the search changes nothing, and the result becomes const again on
  // return.
  return pSfChainTypeRegistryFind(const_cast<SfChainTypeRegistry*>(reg), id);
}

int iSfChainTypeIndexOf(const SfChainTypeRegistry* reg, int id) {
  if (!reg) return -1;
  for (size_t i = 0; i < reg->types.size(); ++i)
    if (reg->types[i].id == id) return static_cast<int>(i);
  return -1;
}

const SfChainInfoType* pSfChainInfoTypeFind(const SfChainTypeRegistry* reg, int id) {
  if (!reg) return nullptr;
  for (const SfChainInfoType& t : reg->infoTypes)
    if (t.id == id) return &t;
  return nullptr;
}

// Looks at the last type alone, so it relies on the highest user id standing at the end of the
// list. An empty registry gives kSfChainTypeFirstUserId itself; otherwise the result is at least
// one above it.
int iSfChainTypeNextUserId(const SfChainTypeRegistry* reg) {
  if (!reg || reg->types.empty()) return kSfChainTypeFirstUserId;
  const int last = reg->types.back().id;
  return (last > kSfChainTypeFirstUserId ? last : kSfChainTypeFirstUserId) + 1;
}

// =============================================================================================
// Types

void vSfChainDrawInit(SfChainDraw* draw) {
  if (!draw) return;
  *draw = SfChainDraw{};
  draw->LType = 1;
  draw->LScale = 1.0f;
  draw->LColor = 1;
  draw->FigColor = 1;
  draw->FScale = 1.0f;
  draw->TextColor = 1;
  draw->TextH = 1.0f;
  draw->TextDx = 1.0f;
  draw->TextDy = 1.0f;
}

void vSfChainTypeInit(SfChainType* type) {
  if (!type) return;
  *type = SfChainType{};
  vSfChainDrawInit(&type->plan);
  vSfChainDrawInit(&type->section);
}

void vSfChainInfoTypeInit(SfChainInfoType* info) {
  if (!info) return;
  info->id = 0;
  info->name.clear();
}

int iSfChainTypeDefaultInfoType(int code) {
  // Code 119 has to be tested first because it also lies in the range 111 to 120, which would give
  // it 2 like its neighbour 118.
  if (code == 119) return 3;
  if (code >= 101 && code <= 110) return 1;
  if (code >= 111 && code <= 120) return 2;
  if (code >= 501 && code <= 510) return 4;
  return 0;
}

// Codes 111 to 120 belong to the type ten below, so 111 gives 101 and 120 gives 110; other codes
// have no owner.
int iSfChainTypeDefaultOwnerType(int code) { return code >= 111 && code <= 120 ? code - 10 : 0; }

// The results are the side codes of dSfChainRefSideOffset: 2 puts the band on the positive side, 3
// on the negative side, and 0 centres it.
int iSfChainTypeDefaultReflineType(int code) {
  switch (code) {
    case 101: case 102: case 105: case 106: case 107: return 2;
    case 103: case 104: case 108: case 109: return 3;
    default: return 0;
  }
}

bool boSfChainTypeIsUserId(int id) { return id >= kSfChainTypeFirstUserId; }
bool boSfChainTypeIsUser(const SfChainType* type) { return type && boSfChainTypeIsUserId(type->id); }
bool boSfChainTypeIsInherited(const SfChainType* type) { return type && type->InheritType != 0; }
bool boSfChainTypeIsOwnUser(const SfChainType* type) {
  return boSfChainTypeIsUser(type) && !boSfChainTypeIsInherited(type);
}
bool boSfChainTypeIsInfoType(const SfChainType* type, int infoType) { return type && type->InfoType == infoType; }

std::string SfChainTypeLabel(const SfChainType* type) {
  return type ? fmt::format("{} : {}", type->id, type->Descr) : std::string();
}

// Only the number of fields and their flags count; differing names or defaults do not. Two null
// types are equal, and a null differs from any real type.
bool boSfChainTypeFieldsDiffer(const SfChainType* a, const SfChainType* b) {
  if (!a || !b) return a != b;
  if (a->fieldCount != b->fieldCount) return true;
  for (int i = 0; i < a->fieldCount && i < kSfChainTypeMaxFields; ++i)
    if (a->fieldFlags[i] != b->fieldFlags[i]) return true;
  return false;
}

// Copies fields, InfoType, ReflineType and both drawing settings. dst keeps its id, Descr,
// InheritType, OwnerType and themes, so it remains a type of its own.
void vSfChainTypeCopyDefinition(SfChainType* dst, const SfChainType* src) {
  if (!dst || !src || dst == src) return;
  dst->fieldCount = src->fieldCount;
  std::memcpy(dst->fieldNames, src->fieldNames, sizeof dst->fieldNames);
  std::memcpy(dst->fieldDefaults, src->fieldDefaults, sizeof dst->fieldDefaults);
  std::memcpy(dst->fieldFlags, src->fieldFlags, sizeof dst->fieldFlags);
  dst->InfoType = src->InfoType;
  dst->ReflineType = src->ReflineType;
  dst->plan = src->plan;
  dst->section = src->section;
}

// Unlike boSfChainTypeInheritFields this also takes over the drawing settings and ReflineType.
// When the registry lacks the inherited type, nothing changes.
void vSfChainTypeInheritDefinition(SfChainTypeRegistry* reg, SfChainType* type) {
  if (!type) return;
  if (const SfChainType* base = pSfChainTypeFind(reg, type->InheritType)) vSfChainTypeCopyDefinition(type, base);
}

// Compares and copies by field index over type's own field count, so both types should already
// have the same layout.
bool boSfChainTypeCopyDefaults(SfChainType* type, const SfChainType* base) {
  if (!type || !base) return false;
  bool changed = false;
  for (int i = 0; i < type->fieldCount && i < kSfChainTypeMaxFields; ++i)
    if (std::strcmp(type->fieldDefaults[i], base->fieldDefaults[i]) != 0) {
      CopyTo(type->fieldDefaults[i], base->fieldDefaults[i]);
      changed = true;
    }
  return changed;
}

// The result is true when the field count, a flag or a name changed. A change of defaults or of
// InfoType alone is not reported, so it does not make vSfChainTypeRegistryRead write the file.
bool boSfChainTypeCopyFields(SfChainType* type, const SfChainType* base) {
  if (!type || !base || type == base) return false;
  // Has to be taken before fieldCount and the flags are overwritten, since afterwards the two
  // layouts would compare as equal.
  const bool differ = boSfChainTypeFieldsDiffer(type, base);
  bool changed = differ;
  type->fieldCount = base->fieldCount;
  for (int i = 0; i < base->fieldCount && i < kSfChainTypeMaxFields; ++i) {
    if (std::strcmp(type->fieldNames[i], base->fieldNames[i]) != 0) {
      CopyTo(type->fieldNames[i], base->fieldNames[i]);
      changed = true;
    }
    if (type->fieldFlags[i] != base->fieldFlags[i]) {
      type->fieldFlags[i] = base->fieldFlags[i];
      changed = true;
    }
  }
  if (!differ) boSfChainTypeCopyDefaults(type, base);
  type->InfoType = base->InfoType;
  return changed;
}

bool boSfChainTypeInheritFields(SfChainTypeRegistry* reg, SfChainType* type) {
  if (!type) return false;
  const SfChainType* base = pSfChainTypeFind(reg, type->InheritType);
  return base ? boSfChainTypeCopyFields(type, base) : false;
}

double dSfChainRefSideOffset(int reflineType, double width) {
  if (reflineType == 1 || reflineType == 2) return width / 2.0;
  if (reflineType == 3 || reflineType == 4) return -width / 2.0;
  return 0.0;
}

double dSfChainTypeSideOffset(const SfChainType* type, double width) {
  return type ? dSfChainRefSideOffset(type->ReflineType, width) : 0.0;
}

// For a given code exactly one of this function and dSfChainRefShiftUp moves the value. With value
// 10 and width 3, code 2 gives 4 here and 10 there, while code 1 gives 10 here and 16 there.
double dSfChainRefShiftDown(int reflineType, double value, double width) {
  return reflineType == 2 || reflineType == 4 ? value - 2.0 * width : value;
}

double dSfChainRefShiftUp(int reflineType, double value, double width) {
  return reflineType == 2 || reflineType == 4 ? value : value + 2.0 * width;
}

// out needs room for eight numbers: width, offset and the two edges at the record, then the same
// four at the band's end. With ReflineType 2, width 3 and offset 1, the first edge is 1.5 + 1 +
// 1.5 = 4 and the second 4 - 3 = 1.
double* pSfChainTypeGetBandEdges(const SfChainType* type, double* out, const SfChainDataLine* line,
                                 const SfChainDataRecord* rec) {
  if (!out) return out;
  // Cleared first so that a type that is no band, or a null record, yields eight zeros.
  for (int i = 0; i < 8; ++i) out[i] = 0.0;
  if (!boSfChainTypeIsInfoType(type, 1) || !rec) return out;
  const double w0 = dSfChainDataRecordGetValue(line, rec, 3);
  const double o0 = dSfChainDataRecordGetValue(line, rec, 0);
  const SfChainDataRecord* next = pSfChainDataRecordNext(rec);
  // The end width comes from the next record's field 3, while the end offset is field 1 of this
  // record. Without a next record the width is 0 and both end edges fall on that offset.
  const double w1 = next ? dSfChainDataRecordGetValue(line, next, 3) : 0.0;
  const double o1 = dSfChainDataRecordGetValue(line, rec, 1);
  const double e0 = dSfChainTypeSideOffset(type, w0) + o0 + w0 / 2.0;
  const double e1 = dSfChainTypeSideOffset(type, w1) + o1 + w1 / 2.0;
  const double edges[8] = {w0, o0, e0, e0 - w0, w1, o1, e1, e1 - w1};
  std::memcpy(out, edges, sizeof edges);
  return out;
}

// The width is multiplied by 1000 and shown without decimals: width 3.5 with field 5 holding A and
// field 4 holding B gives "A 3500 B". An empty field drops out together with its blank.
std::string SfChainTypeWidthLabel(const SfChainType* type, const SfChainDataLine* line,
                                  const SfChainDataRecord* rec) {
  if (!boSfChainTypeIsInfoType(type, 1) || !rec) return {};
  std::string label;
  const char* prefix = sSfChainDataRecordGetValue(line, rec, 5);
  if (*prefix) label = std::string(prefix) + " ";
  label += fmt::format("{:.0f}", dSfChainDataRecordGetValue(line, rec, 3) * 1000.0);
  const char* suffix = sSfChainDataRecordGetValue(line, rec, 4);
  if (*suffix) label += std::string(" ") + suffix;
  return label;
}

// =============================================================================================
// Settings file

int vSfChainTypeRegistryRead(const char* iniPath, SfChainTypeRegistry* reg, int skipInfoTypes, int update) {
  if (!iniPath || !*iniPath || !reg) return 0;
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifRead);
  if (!ini) return 0;
  char key[kKeySize];
  std::string value;

  // The info types are replaced only when their section can be selected. The chain-data types
  // below are merged into the registry instead and never cleared here.
  if (!skipInfoTypes && boVntInifSetSection(ini, kInfoTypesSection)) {
    reg->infoTypes.clear();
    for (bool first = true; ReadEntry(ini, first, key, value); first = false) {
      // A buffer as long as the whole value plus terminator ensures that the word is not cut.
      std::string word(value.size() + 1, '\0');
      sStrNextWord(value.c_str(), nullptr, word.data(), static_cast<int>(word.size()));
      // Passing c_str() ends the name at its terminator, leaving out the unused rest of the
      // buffer.
      reg->infoTypes.push_back(SfChainInfoType{iStrToInt(key, nullptr), word.c_str()});
    }
  }

  int found = 0;
  bool changed = false;
  if (boVntInifSetSection(ini, kTypesSection)) {
    for (bool first = true; ReadEntry(ini, first, key, value); first = false) {
      const int id = iStrToInt(key, nullptr);
      if (id <= 0) continue;
      found = 1;
      SfChainType read;
      vSfChainTypeInit(&read);
      read.id = id;
      // The defaults for the id go in before the items are read, so an item in the entry overrides
      // them and a missing one leaves them in force.
      read.InfoType = iSfChainTypeDefaultInfoType(id);
      read.OwnerType = iSfChainTypeDefaultOwnerType(id);
      read.ReflineType = iSfChainTypeDefaultReflineType(id);
      ReadTypeItems(&read, value);

      SfChainType* type = pSfChainTypeRegistryFind(reg, id);
      if (!type) {
        reg->types.push_back(read);
        // The pointer is taken after the append because it has to refer to the stored copy, not to
        // the local one.
        type = &reg->types.back();
      } else if (update) {
        // For a type already registered, the registry's field layout wins over the file's: a
        // difference only marks the file for rewriting. With equal layouts the defaults are taken
        // from the file.
        if (boSfChainTypeFieldsDiffer(type, &read))
          changed = true;
        else
          boSfChainTypeCopyDefaults(type, &read);
        // No drawing items are read in this section, so this resets both drawings to their initial
        // values. The drawing sections must be read after an update.
        type->plan = read.plan;
        type->section = read.section;
      }
      // The inherited type must already be registered at this point, either from before or from an
      // earlier entry; otherwise the fields stay as read.
      if (boSfChainTypeIsUser(type) && boSfChainTypeIsInherited(type) && boSfChainTypeInheritFields(reg, type))
        changed = true;
    }
  }
  vVntInifClose(ini);
  // The file is closed first because the writer opens the same path again. Without update the file
  // is never written.
  if (update && changed) vSfChainTypesWriteTypesFile(iniPath, reg);
  return found;
}

int boSfChainTypesReadDraw(VntInif* ini, SfChainTypeRegistry* reg, int plan) {
  if (!ini || !reg || !boVntInifSetSection(ini, DrawSection(plan))) return 0;
  int found = 0;
  char key[kKeySize];
  std::string value;
  for (bool first = true; ReadEntry(ini, first, key, value); first = false) {
    const int id = iStrToInt(key, nullptr);
    // An id that is not registered is skipped, so a drawing entry never creates a type.
    SfChainType* type = id > 0 ? pSfChainTypeRegistryFind(reg, id) : nullptr;
    if (!type) continue;
    found = 1;
    SfChainDraw* draw = plan ? &type->plan : &type->section;
    // The writer leaves these items out at their usual values, so they are set before reading.
    // Otherwise a value from an earlier read would survive a missing item.
    draw->FigRotMet = plan ? 1 : 0;
    draw->LScale = 1.0f;
    draw->FScale = 1.0f;
    draw->TextFrame = 0;
    const bool frameGiven = ReadDrawItems(draw, value, plan);
    // Plan text mode 5 gets frame 3 unless the entry names a frame itself; an explicit TextFrame:0
    // stays 0.
    if (plan && !frameGiven && draw->Text == 5) draw->TextFrame = 3;
    // Types of InfoType 3 end with Text 0 whatever the entry says. This needs the InfoType,
    // another reason for reading the types first.
    if (type->InfoType == 3) draw->Text = 0;
  }
  return found;
}

int boSfChainTypesReadDrawFile(const char* iniPath, SfChainTypeRegistry* reg) {
  if (!iniPath || !*iniPath) return 0;
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifRead);
  if (!ini) return 0;
  // Both sections are read in separate statements, so a plan section without matching entries does
  // not keep the other from being read. The result is 1 only when both found something.
  const int plan = boSfChainTypesReadDraw(ini, reg, 1);
  const int section = boSfChainTypesReadDraw(ini, reg, 0);
  vVntInifClose(ini);
  return plan && section ? 1 : 0;
}

std::string SfChainTypeEntryText(const SfChainType* type) {
  std::string out;
  if (!type) return out;
  PutQuoted(out, "Descr", type->Descr);
  // Written even when 0, because a missing item is replaced by the default for the id: type 105
  // with InfoType 0 would otherwise read back as 1.
  PutInt(out, "InfoType", type->InfoType);
  if (type->InheritType) PutInt(out, "InheritType", type->InheritType);
  if (type->OwnerType) PutInt(out, "OwnerType", type->OwnerType);
  if (type->ReflineType) PutInt(out, "ReflineType", type->ReflineType);
  if (type->PTheme[0]) PutQuoted(out, "PTheme", type->PTheme);
  if (type->LTheme[0]) PutQuoted(out, "LTheme", type->LTheme);
  if (type->fieldCount > 0) {
    // Builds the form that ReadFields splits, for example Fields:(w,0.5,s;h,1), where the third
    // part appears only for a field whose flag is 1.
    out += "Fields:(";
    for (int i = 0; i < type->fieldCount && i < kSfChainTypeMaxFields; ++i) {
      if (i > 0) out += ';';
      AppendEscaped(out, type->fieldNames[i]);
      out += ',';
      AppendEscaped(out, type->fieldDefaults[i]);
      if (type->fieldFlags[i] == 1) out += ",s";
    }
    out += ')';
  }
  return out;
}

std::string SfChainDrawEntryText(const SfChainType* type, int plan) {
  std::string out;
  if (!type) return out;
  const SfChainDraw& d = plan ? type->plan : type->section;
  PutInt(out, "LType", d.LType);
  // A scale within 0.001 of 1 is left out, since the reader presets 1; 1.0005 therefore reads back
  // as 1.
  if (std::fabs(d.LScale - 1.0) > 0.001) out += fmt::format("LScale:{:f} ", d.LScale);
  PutInt(out, "LColor", d.LColor);
  if (d.Fig[0]) PutQuoted(out, "Fig", d.Fig);
  PutInt(out, "FigColor", d.FigColor);
  // The reader presets 1 for plan, so only another value needs an item.
  if (plan && d.FigRotMet != 1) PutInt(out, "FigRotMet", d.FigRotMet);
  if (!boGeoEqual(d.FScale, 1.0)) out += fmt::format("FScale:{:f} ", d.FScale);
  PutInt(out, "Text", d.Text);
  // InfoType 3 is named separately because its Text is forced to 0 on reading; by Text alone its
  // text settings would be lost on writing.
  if (d.Text > 0 || type->InfoType == 3) {
    PutInt(out, "TextColor", d.TextColor);
    out += fmt::format("TextH:{:.2f} TextRot:{:.2f} ", d.TextH, d.TextRot);
    if (!boGeoEqual(d.TextDx, 0.0)) out += fmt::format("TextDx:{:.2f} ", d.TextDx);
    if (!boGeoEqual(d.TextDy, 0.0)) out += fmt::format("TextDy:{:.2f} ", d.TextDy);
    if (d.TextFrame > 0) PutInt(out, "TextFrame", d.TextFrame);
    if (d.TextEraseBackground) PutInt(out, "TextEraseBackground", d.TextEraseBackground);
    if (plan && d.GdpLayer > 0) PutInt(out, "GdpLayer", d.GdpLayer);
  }
  return out;
}

void vSfChainTypesWriteTypes(VntInif* ini, const SfChainTypeRegistry* reg) {
  if (!ini || !reg) return;
  boVntInifSetSection(ini, kTypesSection);
  // Clearing first removes the entries of types that are no longer in the registry. A null
  // registry returns before this and leaves the section as it was.
  vVntInifClearSection(ini);
  for (const SfChainType& t : reg->types)
    vVntInifPutEntry(ini, fmt::format("{}", t.id).c_str(), SfChainTypeEntryText(&t).c_str());
}

void vSfChainTypesWriteTypesFile(const char* iniPath, const SfChainTypeRegistry* reg) {
  if (!iniPath || !*iniPath) return;
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifWrite);
  if (!ini) return;
  vSfChainTypesWriteTypes(ini, reg);
  vVntInifClose(ini);
}

void vSfChainTypesWriteDraw(VntInif* ini, const SfChainTypeRegistry* reg, int plan, int keepExisting) {
  if (!ini || !reg) return;
  boVntInifSetSection(ini, DrawSection(plan));
  // Without keepExisting the section is rebuilt from the registry alone. With it, entries of
  // unregistered types stay too.
  if (!keepExisting) vVntInifClearSection(ini);
  for (const SfChainType& t : reg->types) {
    const std::string key = fmt::format("{}", t.id);
    // No buffer is passed because only the presence of the key matters. An entry already there
    // keeps its text, and just the missing types are added.
    if (keepExisting && boVntInifGetEntry(ini, key.c_str(), nullptr, nullptr, 0)) continue;
    vVntInifPutEntry(ini, key.c_str(), SfChainDrawEntryText(&t, plan).c_str());
  }
}

void vSfChainTypesWriteDrawFile(const char* iniPath, const SfChainTypeRegistry* reg, int keepExisting) {
  if (!iniPath || !*iniPath) return;
  VntInif* ini = pVntInifOpenPrivate(iniPath, kVntInifWrite);
  if (!ini) return;
  // Plan and section are written through one open file, each with the same keepExisting rule.
  vSfChainTypesWriteDraw(ini, reg, 1, keepExisting);
  vSfChainTypesWriteDraw(ini, reg, 0, keepExisting);
  vVntInifClose(ini);
}
