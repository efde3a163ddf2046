/*
 * Turns the database's layer list into text lines and back, and offers both directions as section
 * tables of function pointers. The writer puts one line per layer with its code, name and style,
 * followed by key rows for the values that differ from their defaults. The reader clears the list
 * and then works as a small state machine: a line that begins with a number selects a record, and
 * the key rows after it fill that record until a line with an unknown key drops it. The BIM
 * section walks the same list, so it depends on the layer names being there first.
 */
#include "roadfile/sfsectlayers.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/textitem.h"
#include "roadfile/sfencode.h"
#include "roadfile/sfsection.h"

namespace {

// Compares the whole token with exact case, so LAYERS does not match a LAYERSJOIN row.
bool Key(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// The integer after the key, def when the line holds none.
int IntOr(const char* cur, int def) {
  while (*cur == ' ') ++cur;
  // Leading blanks are skipped first so that a row with only trailing blanks counts as empty: a
  // bare ADDCENTERPOINTIFMISSING gives 1, a bare PRIORITY gives 0.
  return *cur ? iSfFileNextInt(&cur) : def;
}

// Only digits count, so an empty token or one with a sign such as "-5" is no layer code and cannot
// start a record.
bool IsNumber(const char* token) {
  if (!*token) return false;
  for (const char* c = token; *c; ++c)
    if (!std::isdigit(static_cast<unsigned char>(*c))) return false;
  return true;
}

// Appends one reference per further token of the line.
void ReadLayerRefs(const char* cur, SfMassTypeLayerList* list) {
  char token[kSfFileLineSize];
  for (const char* t = sSfFileNextToken(token, &cur); *t; t = sSfFileNextToken(token, &cur))
    if (SfMassTypeLayer* ref = pSfMassTypeLayerListAdd(list)) vSfMassTypeLayerParse(t, 0, ref);
}

bool HasLayerNames(const SfDb* db) { return pSfLayerNamesGetFirst(pSfDbGetLayerNames(db)) != nullptr; }

bool WriteLayerNames(SfFileWriter& w) {
  vSfFileWriteLayerNames(w.doc, w.sect, pSfDbGetLayerNames(w.db));
  return true;
}

bool ReadLayerNames(SfFileReader& r) {
  return SfFileReadPart<SfLayerNameList>(r, pSfDbGetLayerNames, vSfDbSetLayerNames, false,
                                         [](SfFileReader& r, SfLayerNameList* list) {
                                           vSfFileReadLayerNames(r.doc, r.sect, list);
                                           return true;
                                         });
}

// Needs at least one layer as well as BIM data in the list, since the section describes layers
// only.
bool HasBimData(const SfDb* db) {
  const SfLayerNameList* list = pSfDbGetLayerNames(db);
  return pSfLayerNamesGetFirst(list) && boSfLayerNamesHasBimData(list);
}

bool WriteBimData(SfFileWriter& w) {
  vSfFileWriteBimLayerMap(w.db->bimData, pSfDbGetLayerNames(w.db));
  return true;
}

bool ReadBimData(SfFileReader& r) {
  vSfFileReadBimLayerMap(r.db->bimData, pSfDbGetLayerNames(r.db));
  return true;
}

// The BIM attribute map's entry of the layers: nothing is ever stored under it.
template <class Map, class List>
void WalkBimLayers(Map* map, List* list) {
  if (!map || !list) return;
  for (SfLayerName* rec = pSfLayerNamesGetFirst(list); rec; rec = pSfLayerNameGetNext(rec)) {
    if (!boSfLayerNameHasBimData(rec)) continue;
    char code[16];
    // Sixteen characters hold any 32-bit unsigned code, which has at most ten digits, with its
    // terminator.
    std::snprintf(code, sizeof code, "%u", static_cast<unsigned>(iSfLayerIdToCode(lSfLayerNameGetId(rec))));
    (void)code;  // the key a layer's attribute data would be filed under
  }
}

}  // namespace

void vSfFileWriteLayerNames(AfDoc* doc, AfSect* sect, const SfLayerNameList* list) {
  char quoted[kSfFileLineSize];
  for (SfLayerName* rec = pSfLayerNamesGetFirst(list); rec; rec = pSfLayerNameGetNext(rec)) {
    const char* name = sSfLayerNameGetName(rec);
    char line[kSfStyleTextSize * 2];
    // The code and name may fill only the first half of the buffer, so a long name is cut and the
    // other half stays free for the style text appended below.
    std::snprintf(line, kSfStyleTextSize, " %u %s ", static_cast<unsigned>(iSfLayerIdToCode(rec->id)),
                  sStrQuote(quoted, static_cast<int>(sizeof quoted), name ? name : ""));
    if (boSfDrawStyleIsSet(&rec->style)) {
      char style[kSfStyleTextSize] = "";
      sSfFileFormatColorStyle(style, &rec->style);
      // The limit is the room left after the current text, less one for the terminator that
      // strncat adds.
      std::strncat(line, style, sizeof line - std::strlen(line) - 1);
    }
    vSfFileWriteKeyLine(doc, sect, line);
    if (rec->guid[0]) vSfFileWriteKeyLineFmt(doc, sect, "GUID {}", rec->guid);
    if (rec->composedType != 0) {
      vSfFileWriteKeyLineFmt(doc, sect, "COMPOSEDTYPE {}", rec->composedType);
      if (rec->keepOpenSpaces) vSfFileWriteKeyLineFmt(doc, sect, "KEEPOPENSPACES {}", rec->keepOpenSpaces);
      if (rec->closeContour) vSfFileWriteKeyLineFmt(doc, sect, "CLOSECONTOUR {}", rec->closeContour);
      if (rec->deleteRedundantPoints)
        vSfFileWriteKeyLineFmt(doc, sect, "DELETEREDUNANTPOINTS {}", rec->deleteRedundantPoints);
      // The default here is 1, unlike the flags above, so only a 0 is worth a row.
      if (rec->addCenterPoint == 0) vSfFileWriteKeyLineFmt(doc, sect, "ADDCENTERPOINTIFMISSING {}", 0);
      const int join = iSfLayerNameGetLayersJoin(rec);
      if (join != 1) vSfFileWriteKeyLineFmt(doc, sect, "LAYERSJOIN {}", join);
      vSfFileWriteLayerRefList(doc, sect, "LAYERS", &rec->layers);
    }
    if (rec->category) vSfFileWriteKeyLineFmt(doc, sect, "CATEGORY {}", rec->category);
    if (rec->priority) vSfFileWriteKeyLineFmt(doc, sect, "PRIORITY {}", rec->priority);
  }
}

void vSfFileReadLayerNames(AfDoc* doc, AfSect* sect, SfLayerNameList* list) {
  if (!list) return;
  vSfLayerNamesClear(list);
  SfFileLines lines(doc, sect);
  char token[kSfFileLineSize];
  char name[kSfFileLineSize];
  SfLayerName* rec = nullptr;
  bool inRecord = false;  // false after a line that started no record: its rows are ignored
  for (const char* line; lines.Next(&line);) {
    // Blank lines are passed over before the key test; otherwise their empty key would reach the
    // last branch and end the current record.
    if (line[std::strspn(line, " ")] == '\0') continue;
    const char* cur = line;
    const char* key = sSfFileNextToken(token, &cur);
    using IntSetter = void (*)(SfLayerName*, int);
    // One row of the table that maps a key word with a single integer to its setter, so a new
    // integer key needs only a new entry.
    struct IntKey {
      const char* key;  // the key word
      int def;          // value when the line holds none
      IntSetter set;    // the record field
    };
    static constexpr IntKey kIntKeys[] = {
        {"COMPOSEDTYPE", 0, vSfLayerNameSetComposedType},
        {"CATEGORY", 0, vSfLayerNameSetCategory},
        {"PRIORITY", 0, vSfLayerNameSetPriority},
        {"KEEPOPENSPACES", 0, vSfLayerNameSetKeepOpenSpaces},
        {"CLOSECONTOUR", 0, vSfLayerNameSetCloseContour},
        {"DELETEREDUNANTPOINTS", 0, vSfLayerNameSetDeleteRedundantPoints},
        {"ADDCENTERPOINTIFMISSING", 1, vSfLayerNameSetAddCenterPoint},
        {"LAYERSJOIN", 0, vSfLayerNameSetLayersJoin},
    };
    const IntKey* intKey = nullptr;
    for (const IntKey& k : kIntKeys)
      if (Key(key, k.key)) intKey = &k;
    if (intKey) {
      // Both tests are needed: inRecord tells whether the last relevant line selected a record,
      // and rec can still be null when the list gave none.
      if (inRecord && rec) intKey->set(rec, IntOr(cur, intKey->def));
    } else if (Key(key, "LAYERS")) {
      if (inRecord && rec) ReadLayerRefs(cur, pSfLayerNameGetLayers(rec));
    } else if (Key(key, "GUID")) {
      if (inRecord && rec) SfLayerNameSetGuid(rec, cur);
    } else if (IsNumber(key)) {
      // The key consists of digits only here, so the conversion uses the whole token.
      const unsigned long code = std::strtoul(key, nullptr, 10);
      const char* n = sSfFileNextToken(name, &cur);
      rec = pSfLayerNamesSetName(list, lSfLayerIdFromCode(static_cast<int>(code)), n);
      inRecord = true;
      while (*cur == ' ') ++cur;
      // What follows the name is the style text. Without any, the record's style is left as it is.
      if (rec && *cur) vSfFileParseAppearance(pSfLayerNameGetStyle(rec), cur);
    } else {
      // An unknown key also ends the record, so in the sequence "12 Kerb", "FOO 1", "PRIORITY 3"
      // the priority is ignored.
      inRecord = false;
    }
  }
}

void vSfFileWriteBimLayerMap(SfBimAttributeMap* map, const SfLayerNameList* list) { WalkBimLayers(map, list); }

void vSfFileReadBimLayerMap(const SfBimAttributeMap* map, SfLayerNameList* list) { WalkBimLayers(map, list); }

extern const SfFileSection kSfSectLayerNames = {
    .name = "LAYERNAMES",
    .present = HasLayerNames,
    .write = WriteLayerNames,
    .read = ReadLayerNames,
};

extern const SfFileSection kSfSectBimAttributesData = {
    .name = "BIM_ATTRIBUTES_DATA",
    .present = HasBimData,
    .write = WriteBimData,
    .read = ReadBimData,
    .onlyAfter = "LAYERNAMES",
};
