/*
 * Writes and reads mass types through one table of rows, in which an entry ties a key word to a
 * value type, an omission rule and the record field it belongs to. WriteRow and ReadRow both
 * switch on the row's type, so a key is described once for both directions. The writer goes
 * through the table in order, while the reader looks each line's key up in it and therefore
 * accepts the rows in any order. Entries are read into a temporary record and copied into the list
 * once complete, after which the conversions for older data run over the whole list. The two
 * sections share this code and differ in the list they use and in the kind passed along.
 */
#include "roadfile/sfsectmass.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/textitem.h"
#include "roaddb/sfdb.h"
#include "roadfile/sfconv.h"
#include "roadfile/sfsection.h"

namespace {

// Stands for a value that is not set; rows with Omit::NotAboveUndefined take it when their line
// holds no number.
constexpr double kUndefined = -99999.0;

// The type decides which member pointer of Row is used: Int takes i, Number d, the three text
// types s and set, Join and Refs refs, and Ids ids. Layer, Ranges and Style use fixed fields of
// the record and no pointer.
enum class Type { Int, Number, QuotedText, PlainText, Layer, Join, Refs, Ids, Info, Ranges, Style };
// Only Int, Number and Join rows are tested through Omitted; the other types decide in WriteRow by
// whether there is anything to write.
enum class Omit { Never, Equal, NotAboveUndefined, Empty };

using SetText = void (*)(SfMassType*, const char*);

// One row of a mass type: key, value type, when the writer leaves it out (Equal: at omitAt within
// 1e-5), the value read when the line holds none, and the record field of its type.
struct Row {
  const char* key;
  Type type;
  Omit omit = Omit::Never;
  // Compared only under Omit::Equal. For Join rows it holds the default join method.
  double omitAt = 0;
  // Used only for a key line without a value. A row that is absent altogether leaves the record's
  // field untouched.
  double missing = 0;
  int32_t SfMassType::*i = nullptr;
  double SfMassType::*d = nullptr;
  char* SfMassType::*s = nullptr;
  SetText set = nullptr;
  SfMassTypeLayerList SfMassType::*refs = nullptr;
  std::vector<uint32_t>* SfMassType::*ids = nullptr;
};

// The defaults at and missing are doubles shared with the number rows; ReadRow converts missing to
// an integer when it stores it.
Row IntRow(const char* key, int32_t SfMassType::*m, Omit omit = Omit::Never, double at = 0, double missing = 0) {
  Row r{key, Type::Int, omit, at, missing};
  r.i = m;
  return r;
}
Row NumRow(const char* key, double SfMassType::*m, Omit omit, double at = 0, double missing = 0) {
  Row r{key, Type::Number, omit, at, missing};
  r.d = m;
  return r;
}
// Reading goes through the setter instead of the member, because the token lives in a local buffer
// of ReadRow and a stored pointer to it would dangle.
Row TextRow(const char* key, char* SfMassType::*m, SetText set, Type type = Type::QuotedText) {
  Row r{key, type, Omit::Empty};
  r.s = m;
  r.set = set;
  return r;
}
// The default join matters only for Type::Join; a Refs row for the same list leaves it unused.
Row ListRow(const char* key, Type type, SfMassTypeLayerList SfMassType::*m, double defaultJoin = 0) {
  Row r{key, type, Omit::Equal, defaultJoin};
  r.refs = m;
  return r;
}
// The member is a pointer to a vector and may be null until ReadRow creates the vector.
Row IdRow(const char* key, std::vector<uint32_t>* SfMassType::*m) {
  Row r{key, Type::Ids};
  r.ids = m;
  return r;
}

// Gives the CPCODE setter the exact signature that SetText asks for.
void SetCpCode(SfMassType* rec, const char* text) { vSfMassTypeSetCpCode(rec, text); }

// The rows in writing order, after the ":MASSTYPE" line.
const std::vector<Row>& Rows() {
  using M = SfMassType;
  // Built once, on the first call, and shared by writing and reading. The position of a row sets
  // its place in the file, and the key must be unique because the reader stops at the first match.
  static const std::vector<Row> rows = {
      IntRow("CALCTYPE", &M::calcType),
      IntRow("COMPOSEDTYPE", &M::composedType),
      IntRow("COMBINED_AREA_OPTYPE", &M::combinedAreaOpType),
      IntRow("COMBINED_AREA_JOINMETHOD", &M::combinedAreaJoin),
      IntRow("CATEGORY", &M::category, Omit::Equal),
      TextRow("STANDARDCODEGROUP", &M::stdCodeGroup, vSfMassTypeSetStdCodeGroup),
      TextRow("STDCODE", &M::stdCode, vSfMassTypeSetStdCode),
      TextRow("CPCODE", &M::cpCode, SetCpCode),
      IntRow("BALACCOUNT", &M::balAccount, Omit::Equal),
      NumRow("BALFACTOR", &M::balFactor, Omit::Equal),
      NumRow("POINTINTERVAL", &M::pointInterval, Omit::Equal),
      NumRow("RESLAYEREXT", &M::resLayerExt, Omit::Equal),
      NumRow("RESLAYEREXT_RIGHT", &M::resLayerExtRight, Omit::NotAboveUndefined, 0, kUndefined),
      TextRow("RESLAYERSUR", &M::resLayerSur, vSfMassTypeSetResLayerSur, Type::PlainText),
      IntRow("RESLINELEFT", &M::resLineLeft, Omit::NotAboveUndefined, 0, kUndefined),
      IntRow("RESLINERIGHT", &M::resLineRight, Omit::NotAboveUndefined, 0, kUndefined),
      IntRow("EXTENTALLTHEO", &M::extentAllTheo, Omit::Equal),
      IntRow("GENERATELAYER", &M::generateLayer, Omit::Equal),
      NumRow("MINTHICKNESS", &M::minThickness, Omit::Equal),
      NumRow("SCALEFACTOR", &M::scaleFactor, Omit::Equal, 1, 1),
      NumRow("CONVERSIONFACTOR", &M::conversionFactor, Omit::Equal, 1, 1),
      TextRow("CONVERSIONUNIT", &M::conversionUnit, vSfMassTypeSetConvUnit),
      Row{"RESTRICTIONLAYER", Type::Layer},
      ListRow("AREALAYERSJOIN", Type::Join, &M::areaLayers, 2),
      ListRow("AREALAYERS", Type::Refs, &M::areaLayers),
      ListRow("FROMLAYERSJOIN", Type::Join, &M::fromLayers, 1),
      ListRow("FLAYERS", Type::Refs, &M::fromLayers),
      IdRow("FMASSES", &M::fromMasses),
      ListRow("TOLAYERSJOIN", Type::Join, &M::toLayers, 0),
      ListRow("TOLAYERS", Type::Refs, &M::toLayers),
      IdRow("TOMASSES", &M::toMasses),
      IntRow("BASEMASSID", &M::baseMassId, Omit::Equal),
      TextRow("INFO", &M::info, vSfMassTypeSetInfo, Type::Info),
      Row{"CHAINRANGES", Type::Ranges},
      Row{"PRES", Type::Style},
  };
  return rows;
}

bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// These keys belong to whoever reads after the entry, so boSfFileReadMassType hands such a line
// back instead of consuming it.
bool IsEntryEnd(const char* key) {
  return Key(key, ":MASSTYPE") || Key(key, ":MEASUREMENTDELIVERY") || Key(key, ":MEASUREMENTDEPENDENCIES");
}

bool Omitted(const Row& row, double value) {
  switch (row.omit) {
    case Omit::Never: return false;
    // With omitAt 1, a factor of 1.000001 differs by 0.000001 and is left out, while 1.001 is
    // written.
    case Omit::Equal: return std::fabs(value - row.omitAt) < 1e-5;
    // The threshold lies one above the undefined -99999, so rounding cannot make an undefined
    // value look set. The negated test also leaves out a NaN, for which the comparison is false.
    case Omit::NotAboveUndefined: return !(value > -99998.0);
    // Text rows are tested for emptiness in WriteRow, as this function sees only numbers.
    case Omit::Empty: return false;
  }
  return false;
}

// A text as one token: unchanged without blanks and quote marks, else through sStrQuote.
std::string TokenText(const char* text) {
  // A text with a blank or a quote mark would not come back as one token if it were written bare.
  if (!std::strpbrk(text, " \"")) return text;
  char buf[kSfFileLineSize];
  return sStrQuote(buf, static_cast<int>(sizeof buf), text);
}

// Writes nothing when the value is at its default or empty. The row's member pointers are applied
// to rec, so the pointer that fits row.type must be set.
void WriteRow(AfDoc* doc, AfSect* sect, const Row& row, const SfMassType* rec) {
  char buf[kSfFileLineSize];
  switch (row.type) {
    case Type::Int:
      if (!Omitted(row, rec->*row.i)) vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, rec->*row.i);
      return;
    case Type::Number:
      if (!Omitted(row, rec->*row.d)) vSfFileWriteKeyLineFmt(doc, sect, "{} {:.3f}", row.key, rec->*row.d);
      return;
    case Type::QuotedText:
    case Type::PlainText:
    case Type::Info: {
      const char* text = rec->*row.s;
      // A null text and an empty one are treated alike, and neither gets a row.
      if (!text || !*text) return;
      if (row.type == Type::QuotedText)
        vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, sStrQuote(buf, static_cast<int>(sizeof buf), text));
      else if (row.type == Type::PlainText)
        vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, TokenText(text));
      else
        vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, QuoteAndEscapeText(text));
      // Info has its own form because it may hold line breaks, which would split the row; ReadRow
      // restores them with UnescapeNewlines.
      return;
    }
    case Type::Layer:
      // Kind 0 means that no restriction layer is set.
      if (iSfLayerIdGetKind(rec->restrictionLayer) != 0)
        vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key,
                               static_cast<unsigned>(iSfLayerIdToCode(rec->restrictionLayer)));
      return;
    case Type::Join: {
      const int join = iSfMassTypeLayerListGetJoin(&(rec->*row.refs));
      // The join method is an integer, but it shares the tolerance test of the number rows; for
      // whole numbers that is an exact comparison.
      if (!Omitted(row, join)) vSfFileWriteKeyLineFmt(doc, sect, "{} {}", row.key, join);
      return;
    }
    case Type::Refs: vSfFileWriteLayerRefList(doc, sect, row.key, &(rec->*row.refs)); return;
    case Type::Ids: vSfFileWriteIdList(doc, sect, row.key, rec->*row.ids); return;
    case Type::Ranges:
      if (iSfMassTypeRangesCount(&rec->ranges) == 0) return;
      // The key stands on a line of its own and the ranges follow as row lines, which is why
      // ReadRow needs the line source for this type.
      vSfFileWriteKeyLine(doc, sect, row.key);
      vSfFileWriteChainRanges(doc, sect, &rec->ranges);
      return;
    case Type::Style:
      if (boSfDrawStyleIsSet(&rec->style)) {
        char style[kSfStyleTextSize] = "";
        vSfFileWriteKeyLineFmt(doc, sect, "PRES {}", sSfFileFormatColorStyle(style, &rec->style));
      }
      return;
  }
}

// Takes the cursor by value, so looking ahead does not move the caller's position.
bool AtEnd(const char* cur) {
  while (*cur == ' ') ++cur;
  return *cur == '\0';
}

// Reads one row line (its key already taken); the range rows that follow CHAINRANGES come from lines.
void ReadRow(const Row& row, const char* cur, SfMassType* rec, SfFileLines& lines) {
  char token[kSfFileLineSize];
  switch (row.type) {
    // The end is tested first so that a bare key can give a value other than 0: "RESLINELEFT"
    // alone stores -99999 and "SCALEFACTOR" alone stores 1.
    case Type::Int: rec->*row.i = AtEnd(cur) ? static_cast<int32_t>(row.missing) : iSfFileNextInt(&cur); return;
    case Type::Number: rec->*row.d = AtEnd(cur) ? row.missing : dSfFileNextDouble(&cur); return;
    case Type::QuotedText:
    case Type::PlainText: row.set(rec, sSfFileNextToken(token, &cur)); return;
    case Type::Info: row.set(rec, UnescapeNewlines(sSfFileNextToken(token, &cur)).c_str()); return;
    case Type::Layer: rec->restrictionLayer = lSfFileNextLayerId(&cur); return;
    case Type::Join: vSfMassTypeLayerListSetJoin(&(rec->*row.refs), iSfFileNextInt(&cur)); return;
    case Type::Refs:
      // References are added to what the list already holds, so a repeated row extends the list
      // instead of replacing it. The loop stops at the first empty token.
      for (const char* t = sSfFileNextToken(token, &cur); *t; t = sSfFileNextToken(token, &cur))
        if (SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(&(rec->*row.refs))) vSfMassTypeLayerParse(t, 0, ref);
      return;
    case Type::Ids: {
      // A reference to the record's own pointer, so that a vector created here stays with the
      // record.
      std::vector<uint32_t>*& ids = rec->*row.ids;
      if (!ids) ids = new (std::nothrow) std::vector<uint32_t>();
      // Without memory for the vector the row is passed over and the rest of the entry is still
      // read.
      if (!ids) return;
      while (!AtEnd(cur)) ids->push_back(static_cast<uint32_t>(iSfFileNextInt(&cur)));
      return;
    }
    case Type::Ranges: vSfFileReadChainRanges(lines, &rec->ranges); return;
    case Type::Style: vSfFileParseAppearance(&rec->style, cur); return;
  }
}

// The getter is a template argument, so each instance is a plain function that fits the section
// table without carrying any state.
template <SfMassTypeList* (*Get)(const SfDb*)>
bool HasMassTypes(const SfDb* db) {
  return iSfMassTypeListCount(Get(db)) > 0;
}

template <SfMassTypeList* (*Get)(const SfDb*)>
bool WriteMassTypes(SfFileWriter& w) {
  vSfFileWriteMassTypeList(w.doc, w.sect, Get(w.db));
  return true;
}

// Kind is 0 for cross sections and 1 for long sections. It also reaches SfFileReadPart as its last
// argument.
template <SfMassTypeList* (*Get)(const SfDb*), void (*Set)(SfDb*, SfMassTypeList*), int Kind>
bool ReadMassTypes(SfFileReader& r) {
  return SfFileReadPart<SfMassTypeList>(
      r, Get, Set, false,
      [](SfFileReader& r, SfMassTypeList* list) {
        vSfFileReadMassTypeList(r.doc, r.sect, list);
        // The thickness conversion applies only to kind 0, whereas categories are filled in for
        // both. Both need the complete list, so they run after reading.
        if (Kind == 0) vSfConvMassTypeLayerRefs(list);
        vSfConvMassTypeCategories(list);
        return true;
      },
      Kind);
}

}  // namespace

void vSfFileWriteMassTypeList(AfDoc* doc, AfSect* sect, const SfMassTypeList* list) {
  for (SfMassType* rec = pSfMassTypeListFirst(list); rec; rec = pSfMassTypeNext(rec))
    vSfFileWriteMassTypes(doc, sect, rec);
}

void vSfFileWriteMassTypes(AfDoc* doc, AfSect* sect, const SfMassType* rec) {
  if (!rec) return;
  char quoted[kSfFileLineSize];
  char line[1000];
  // One byte is held back from the limit, and r.out points just past the last character stored, so
  // the terminator fits even when a long name is cut.
  const auto r = fmt::format_to_n(line, sizeof line - 1, ":MASSTYPE {} {}", rec->id,
                                  sStrQuote(quoted, static_cast<int>(sizeof quoted), rec->name ? rec->name : ""));
  *r.out = '\0';
  vSfFileWriteKeyLine(doc, sect, line);
  for (const Row& row : Rows()) WriteRow(doc, sect, row, rec);
}

void vSfFileWriteChainRanges(AfDoc* doc, AfSect* sect, const SfMassTypeRangeList* ranges) {
  for (SfMassTypeRange* g = pSfMassTypeRangesFirst(ranges); g; g = pSfMassTypeRangeNext(g))
    vSfFileWriteKeyLineFmt(doc, sect, " {:.4f} {:.4f} {} {}", g->from, g->to, g->fromFlag, g->toFlag);
}

void vSfFileReadMassTypeList(AfDoc* doc, AfSect* sect, SfMassTypeList* list) {
  if (!list) return;
  // Cleared before the first entry is read, so ids from earlier contents cannot block the ones
  // from the file.
  vSfMassTypeListClear(list);
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  for (const char* line; lines.Next(&line);) {
    const char* cur = line;
    // Lines outside an entry, such as those of a measurement block, are skipped here until the
    // next entry header.
    if (!Key(sSfFileNextToken(token, &cur), ":MASSTYPE")) continue;
    // boSfFileReadMassType takes the header line itself, so the line must go back first.
    lines.Unread();
    // The entry is read into a temporary record because its lines must be consumed even when the
    // list then refuses the id.
    SfMassType* read = SfMassTypeCreate();
    if (!read) return;
    boSfFileReadMassType(lines, read);
    if (SfMassType* rec = pSfMassTypeListAdd(list, read->id)) {
      const int kind = rec->kind;  // the record keeps its list's kind
      // The copy overwrites the kind as well, so it is saved before and put back after.
      vSfMassTypeCopy(rec, read);
      rec->kind = kind;
    }
    // The list holds its own record, so the temporary one is freed whether or not the id was
    // accepted.
    vSfMassTypeFree(read);
  }
}

// Reads the header, then rows until an end key or the end of the section. The record is filled
// over what it already holds, so the caller passes a fresh one.
int boSfFileReadMassType(SfFileLines& lines, SfMassType* rec) {
  char token[kSfFileLineSize];
  const char* line = nullptr;
  if (!rec || !lines.Next(&line)) return 0;
  const char* cur = line;
  if (!Key(sSfFileNextToken(token, &cur), ":MASSTYPE")) {
    lines.Unread();
    return 0;
  }
  rec->id = iSfFileNextInt(&cur);
  vSfMassTypeSetName(rec, sSfFileNextToken(token, &cur));
  char areaCodes[200] = "";  // AREASURFACECODES of the older form, the name of its AREALAYER references
  while (lines.Next(&line)) {
    cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    if (IsEntryEnd(key)) {
      lines.Unread();
      return 1;
    }
    if (Key(key, "AREASURFACECODES")) {
      char value[kSfFileLineSize];
      // The text is cut to 199 characters and kept for later lines, so it names only the AREALAYER
      // references that come after it.
      std::snprintf(areaCodes, sizeof areaCodes, "%s", sSfFileNextToken(value, &cur));
    } else if (Key(key, "AREALAYER")) {
      if (SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(&rec->areaLayers)) {
        vSfMassTypeLayerSetId(ref, lSfFileNextLayerId(&cur));
        if (areaCodes[0]) vSfMassTypeLayerSetName(ref, areaCodes);
      }
    } else {
      // A key that matches no row is ignored, so unknown rows do not end the entry.
      for (const Row& row : Rows())
        if (Key(key, row.key)) {
          // For CHAINRANGES this also moves lines past the range rows; the outer loop then goes on
          // with the first line after them.
          ReadRow(row, cur, rec, lines);
          break;
        }
    }
  }
  // The section ran out, which ends the last entry just as a new header would.
  return 1;
}

void vSfFileReadChainRanges(SfFileLines& lines, SfMassTypeRangeList* ranges) {
  for (const char* line; lines.Next(&line);) {
    if (!boSfFileIsRowLine(line)) {
      // The line that ends the ranges is usually the next key of the entry, so it must be given
      // back or that key would be lost.
      lines.Unread();
      return;
    }
    SfMassTypeRange* g = pSfMassTypeRangesInsert(ranges, nullptr);
    if (!g) continue;
    const char* cur = line;
    g->from = dSfFileNextDouble(&cur);
    g->to = dSfFileNextDouble(&cur);
    g->fromFlag = iSfFileNextInt(&cur);
    g->toFlag = iSfFileNextInt(&cur);
  }
}

// With minimum thickness 0.2, to-layer T and from-layers A and B, the result is area layer T,
// to-layers A and B both with offset 0.2, and minimum thickness 0. The from-layers stay as they
// are.
void vSfConvMassTypeLayerRefs(SfMassTypeList* list) {
  for (SfMassType* rec = pSfMassTypeListFirst(list); rec; rec = pSfMassTypeNext(rec)) {
    const double thickness = rec->minThickness;
    // The conditions select the old form only. A converted record has thickness 0 and so fails
    // them, which makes a second run harmless.
    if (rec->calcType != 3 || iSfMassTypeLayerListCount(&rec->areaLayers) != 0 || std::fabs(thickness) < 1e-5 ||
        iSfMassTypeLayerListCount(&rec->toLayers) != 1 || iSfMassTypeLayerListCount(&rec->fromLayers) < 1)
      continue;
    // The old value lives on in the local copy, which becomes the offset of the new references
    // below.
    rec->minThickness = 0;
    SfMassTypeLayer* to = pSfMassTypeLayerListFirst(&rec->toLayers);
    if (SfMassTypeLayer* area = pSfMassTypeLayerListAdd(&rec->areaLayers))
      vSfMassTypeLayerSetId(area, lSfMassTypeLayerGetId(to));
    // The old to-layer goes only after its id has been copied, and before the copies are added, so
    // that the to-layers end up holding just the moved from-layers.
    vSfMassTypeLayerListRemove(&rec->toLayers, to);
    for (SfMassTypeLayer* from = pSfMassTypeLayerListFirst(&rec->fromLayers); from; from = pSfMassTypeLayerNext(from))
      if (SfMassTypeLayer* copy = pSfMassTypeLayerListAdd(&rec->toLayers)) {
        vSfMassTypeLayerCopy(copy, from);
        vSfMassTypeLayerSetOffset(copy, thickness);
      }
  }
}

void vSfConvMassTypeCategories(SfMassTypeList* list) {
  for (SfMassType* rec = pSfMassTypeListFirst(list); rec; rec = pSfMassTypeNext(rec)) {
    // A category that was read from the file is kept. Since the writer leaves out 0, a record
    // saved without a category comes through here again.
    if (rec->category != 0) continue;
    const int id = rec->id;
    // The narrow ranges must be tested before the wide one: id 45 gives 2, 55 gives 4, 60 gives 1,
    // and 100 stays at 0.
    rec->category = id >= 40 && id <= 49 ? 2 : id >= 50 && id <= 59 ? 4 : id >= 1 && id <= 99 ? 1 : 0;
  }
}

// Kind 0 switches on the thickness conversion in ReadMassTypes.
extern const SfFileSection kSfSectCsectMassTypes = {
    .name = "CSECTMASSTYPES",
    .present = HasMassTypes<pSfDbGetCsectMassTypes>,
    .write = WriteMassTypes<pSfDbGetCsectMassTypes>,
    .read = ReadMassTypes<pSfDbGetCsectMassTypes, vSfDbSetCsectMassTypes, 0>,
};

extern const SfFileSection kSfSectLsectMassTypes = {
    .name = "LSECTMASSTYPES",
    .present = HasMassTypes<pSfDbGetLsectMassTypes>,
    .write = WriteMassTypes<pSfDbGetLsectMassTypes>,
    .read = ReadMassTypes<pSfDbGetLsectMassTypes, vSfDbSetLsectMassTypes, 1>,
};
