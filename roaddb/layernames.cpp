/*
 * Keeps the named layers of a road database as a linked list of records, and turns layer
 * identifiers into default names and label texts and back. Records are created by
 * pSfLayerNamesNew, which links and initialises them; InsertOrdered chooses the place that keeps
 * kind and number ascending, while the copies append. The name and layer references a record owns
 * are released before the record is dropped or overwritten. The search by kind keeps its place in
 * one cursor per thread, so a walk has to begin with the first call. Labels are written and parsed
 * with the same kind texts from the settings, which lets a label lead back to its identifier.
 */
#include "roaddb/layernames.h"

#include <cstdlib>
#include <cstring>

#include "foundation/str.h"
#include "foundation/wrappers.h"
#include "roaddb/factorysettings.h"
#include "roaddb/sfdb.h"

namespace {

const char* KindShortText(int kind) { return sSfSettingsGetText(kSfSetSectLayerTypeShort, kind); }

// A null list gives a null first record, so the loops below run zero times without a test of their
// own.
SfLayerName* First(const SfLayerNameList* list) {
  return list ? static_cast<SfLayerName*>(list->list.first) : nullptr;
}
SfLayerName* Next(const SfLayerName* rec) { return static_cast<SfLayerName*>(pSLinkGetNext(rec)); }

int Kind(const SfLayerName* rec) { return iSfLayerIdGetKind(rec->id); }

// Whether (kind, number) of a sorts after that of b, both compared as signed numbers.
bool After(SfLayerId a, SfLayerId b) {
  // The kind decides and the number breaks ties: (1, 70) comes before (2, 1). Equal identifiers
  // give false.
  const int ka = iSfLayerIdGetKind(a), kb = iSfLayerIdGetKind(b);
  if (ka != kb) return ka > kb;
  return iSfLayerIdGetNumber(a) > iSfLayerIdGetNumber(b);
}

// Compares addresses and does not read rec, so it can be asked about a pointer whose record is
// already gone.
bool Contains(const SfLayerNameList* list, const SfLayerName* rec) {
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (r == rec) return true;
  return false;
}

void SetGuidText(SfLayerName* rec, const char* text) { sStrCopy(rec->guid, text, kSfLayerGuidSize); }

// A new record at the ordered place of id, with id set and the defaults otherwise.
SfLayerName* InsertOrdered(SfLayerNameList* list, SfLayerId id) {
  // The walk stops at the first record that sorts after id; a null stop means append. With (1, 2),
  // (1, 5), (3, 0) in the list, (1, 3) goes before (1, 5). An equal identifier is passed, so a
  // duplicate would land behind it.
  SfLayerName* before = First(list);
  while (before && !After(before->id, id)) before = Next(before);
  SfLayerName* rec = pSfLayerNamesNew(list, before);
  // Initialising leaves id alone, so it has to be set here.
  if (rec) rec->id = id;
  return rec;
}

// dst must not be src: the loop would keep reaching the copies it has just appended.
void AppendCopies(SfLayerNameList* dst, const SfLayerNameList* src, bool anyKind, int kind) {
  for (SfLayerName* r = First(src); r; r = Next(r)) {
    if (!anyKind && Kind(r) != kind) continue;
    // The copy overwrites the GUID the new record was given, so source and copy share one. A
    // record that cannot be made is left out and the loop goes on.
    if (SfLayerName* copy = pSfLayerNamesNew(dst, nullptr)) vSfLayerNameCopy(copy, r, 1);
  }
}

// The per-thread cursor of the kind walk: the list walked and the record given last.
struct KindCursor {
  const SfLayerNameList* list;
  const SfLayerName* last;
};
// Starting a second walk replaces the place of the first, so walks on one thread cannot be nested.
thread_local KindCursor tKindCursor = {nullptr, nullptr};

// Both search calls end here and differ in the record they start from. A hit moves the cursor;
// running out clears it, so further next calls give false until a new first call. number and name
// may be null, and are left untouched when nothing is found.
bool GiveKindFrom(const SfLayerNameList* list, SfLayerName* from, int kind, int* number, const char** name) {
  for (SfLayerName* r = from; r; r = Next(r)) {
    if (Kind(r) != kind) continue;
    tKindCursor = {list, r};
    if (number) *number = iSfLayerIdGetNumber(r->id);
    if (name) *name = r->name;
    return true;
  }
  tKindCursor = {nullptr, nullptr};
  return false;
}

// Position of the ": " that ends the kind and number of a label, or null when the text is no label.
const char* LabelColon(const char* text) {
  const char* colon = std::strstr(text, ": ");
  return colon && colon != text ? colon : nullptr;
}

// The length of the kind text of a label whose ": " lies at colon, and its number.
size_t LabelKindAndNumber(const char* text, const char* colon, int* number) {
  // Walks back from the colon over the digits, then over the padding blanks. In "Ab  12: x" the
  // colon is at 6, the digits start at 4 and the blanks at 2, so the kind length is 2 and the
  // number 12.
  const char* p = colon;
  while (p > text && p[-1] >= '0' && p[-1] <= '9') --p;
  while (p > text && p[-1] == ' ') --p;
  *number = iStrToInt(p, nullptr);
  return static_cast<size_t>(p - text);
}

}  // namespace

// The road database creates, copies and frees its LAYERNAMES lists through these.
SfPartHooks<SfLayerNameList> SfLayerNameListPartHooks() {
  // The lambdas adapt signatures: the int given to create and the database given to copy are not
  // used.
  return {
      .create = [](int) { return SfLayerNamesCreate(); },
      .free = vSfLayerNamesFree,
      .copy = [](SfLayerNameList* dst, const SfLayerNameList* src, SfDb*) { vSfLayerNamesCopy(dst, src); },
  };
}

// =============================================================================================
// List life cycle

SfLayerNameList* SfLayerNamesCreate() {
  auto* list = static_cast<SfLayerNameList*>(std::calloc(1, sizeof(SfLayerNameList)));
  // The record size is given once here, as the later adds pass none.
  if (list) vSLinkInit(&list->list, sizeof(SfLayerName), nullptr);
  return list;
}

void vSfLayerNamesFree(SfLayerNameList** list) {
  if (!list || !*list) return;
  vSfLayerNamesClear(*list);
  std::free(*list);
  *list = nullptr;
}

void vSfLayerNamesClear(SfLayerNameList* list) {
  if (!list) return;
  // The names and layer references lie outside the records, so they are released before
  // vSLinkFreeAll drops the records that point to them.
  for (SfLayerName* r = First(list); r; r = Next(r)) vSfLayerNameRelease(r);
  vSLinkFreeAll(&list->list);
}

void vSfLayerNamesCopy(SfLayerNameList* dst, const SfLayerNameList* src) {
  // A list copied onto itself has to stop here, because the clearing would empty the source. A
  // null src leaves dst empty.
  if (!dst || dst == src) return;
  vSfLayerNamesClear(dst);
  AppendCopies(dst, src, true, 0);
}

void vSfLayerNamesCopyKind(SfLayerNameList* dst, const SfLayerNameList* src, int kind, int clearFirst) {
  if (!dst) return;
  if (dst == src) {
    // Copy through a snapshot, so that neither the clearing nor the appending reads what it changes.
    SfLayerNameList* snapshot = SfLayerNamesCreate();
    if (!snapshot) return;
    // The snapshot takes all kinds and the nested call picks the wanted one. With clearFirst the
    // list ends up with that kind alone; without it, the records of that kind are doubled.
    AppendCopies(snapshot, src, true, 0);
    vSfLayerNamesCopyKind(dst, snapshot, kind, clearFirst);
    vSfLayerNamesFree(&snapshot);
    return;
  }
  if (clearFirst) vSfLayerNamesClear(dst);
  AppendCopies(dst, src, false, kind);
}

void vSfLayerNamesMerge(SfLayerNameList* dst, const SfLayerNameList* src) {
  if (!dst || dst == src) return;
  for (SfLayerName* r = First(src); r; r = Next(r)) {
    // Two records of src with one identifier reach the same target, and the later one wins. An
    // inserted record keeps the GUID it got when it was initialised.
    SfLayerName* target = pSfLayerNamesFind(dst, r->id);
    if (!target) target = InsertOrdered(dst, r->id);
    if (target) vSfLayerNameCopy(target, r, 0);
  }
}

// =============================================================================================
// Records

SfLayerName* pSfLayerNamesNew(SfLayerNameList* list, SfLayerName* before) {
  if (!list) return nullptr;
  auto* rec = static_cast<SfLayerName*>(pSLinkAddObj(&list->list, before, nullptr));
  if (rec) vSfLayerNameInit(rec);
  return rec;
}

// Releases before it sets the defaults, so the record must be zero-filled or already initialised;
// stray bytes would be taken for owned pointers. id stays as it is.
void vSfLayerNameInit(SfLayerName* rec) {
  vSfLayerNameRelease(rec);
  SetGuidText(rec, NewGuidString().c_str());
  rec->composedType = 0;
  rec->keepOpenSpaces = 0;
  rec->closeContour = 0;
  rec->deleteRedundantPoints = 0;
  rec->addCenterPoint = 1;
  vSfMassTypeLayerListInit(&rec->layers, 2, 1);
  vSfDrawStyleInit(&rec->style);
  rec->category = 0;
  rec->priority = 0;
}

void vSfLayerNameCopy(SfLayerName* dst, const SfLayerName* src, int withGuid) {
  // The test for dst == src matters: the release below would free the name and layers that are
  // read afterwards.
  if (!dst || !src || dst == src) return;
  vSfLayerNameRelease(dst);
  dst->id = src->id;
  dst->composedType = src->composedType;
  dst->keepOpenSpaces = src->keepOpenSpaces;
  dst->closeContour = src->closeContour;
  dst->deleteRedundantPoints = src->deleteRedundantPoints;
  dst->addCenterPoint = src->addCenterPoint;
  dst->category = src->category;
  dst->priority = src->priority;
  // The emptied list takes on the source's kind and join before the references are copied in.
  vSfMassTypeLayerListInit(&dst->layers, src->layers.kind, src->layers.join);
  vSfMassTypeLayerListCopy(&dst->layers, &src->layers);
  sStrSetAlloc(&dst->name, src->name);
  dst->style = src->style;
  if (withGuid) std::memcpy(dst->guid, src->guid, sizeof dst->guid);
}

void vSfLayerNameRelease(SfLayerName* rec) {
  if (!rec) return;
  vSfMassTypeLayerListClear(&rec->layers);
  vStrFree(&rec->name);
}

void vSfLayerNamesDelete(SfLayerNameList* list, SfLayerName* rec) {
  // The membership test keeps a foreign or already deleted pointer from being read, at the cost of
  // a walk through the list.
  if (!list || !rec || !Contains(list, rec)) return;
  vSfLayerNameRelease(rec);
  vSLinkDeleteObj(&list->list, rec);
}

void vSfLayerNamesDeleteKind(SfLayerNameList* list, int kind) {
  SfLayerName* r = First(list);
  while (r) {
    // The successor is fetched first, since r may be gone after the deletion.
    SfLayerName* next = Next(r);
    if (Kind(r) == kind) vSfLayerNamesDelete(list, r);
    r = next;
  }
}

// The plain accessors read the record without a null test; pSfLayerNameGetLayers,
// iSfLayerNameCountLayers and pSfLayerNameGetStyle accept null.
SfLayerId lSfLayerNameGetId(const SfLayerName* rec) { return rec->id; }
// Does not move the record, so a new identifier can break the ascending order that InsertOrdered
// counts on.
void vSfLayerNameSetId(SfLayerName* rec, SfLayerId id) { rec->id = id; }
const char* sSfLayerNameGetName(const SfLayerName* rec) { return rec->name; }
void vSfLayerNameSetName(SfLayerName* rec, const char* name) { sStrSetAlloc(&rec->name, name); }
std::string SfLayerNameGetGuid(const SfLayerName* rec) { return rec->guid; }
void SfLayerNameSetGuid(SfLayerName* rec, const std::string& guid) { SetGuidText(rec, guid.c_str()); }
int iSfLayerNameGetComposedType(const SfLayerName* rec) { return rec->composedType; }
void vSfLayerNameSetComposedType(SfLayerName* rec, int value) { rec->composedType = value; }
int iSfLayerNameGetKeepOpenSpaces(const SfLayerName* rec) { return rec->keepOpenSpaces; }
void vSfLayerNameSetKeepOpenSpaces(SfLayerName* rec, int value) { rec->keepOpenSpaces = value; }
int iSfLayerNameGetCloseContour(const SfLayerName* rec) { return rec->closeContour; }
void vSfLayerNameSetCloseContour(SfLayerName* rec, int value) { rec->closeContour = value; }
int iSfLayerNameGetDeleteRedundantPoints(const SfLayerName* rec) { return rec->deleteRedundantPoints; }
void vSfLayerNameSetDeleteRedundantPoints(SfLayerName* rec, int value) { rec->deleteRedundantPoints = value; }
int iSfLayerNameGetAddCenterPoint(const SfLayerName* rec) { return rec->addCenterPoint; }
void vSfLayerNameSetAddCenterPoint(SfLayerName* rec, int value) { rec->addCenterPoint = value; }
int iSfLayerNameGetLayersJoin(const SfLayerName* rec) { return rec->layers.join; }
void vSfLayerNameSetLayersJoin(SfLayerName* rec, int value) { rec->layers.join = value; }
int iSfLayerNameGetCategory(const SfLayerName* rec) { return rec->category; }
void vSfLayerNameSetCategory(SfLayerName* rec, int value) { rec->category = value; }
int iSfLayerNameGetPriority(const SfLayerName* rec) { return rec->priority; }
void vSfLayerNameSetPriority(SfLayerName* rec, int value) { rec->priority = value; }
SfMassTypeLayerList* pSfLayerNameGetLayers(SfLayerName* rec) { return rec ? &rec->layers : nullptr; }
int iSfLayerNameCountLayers(const SfLayerName* rec) { return rec ? iSfMassTypeLayerListCount(&rec->layers) : 0; }
SfDrawStyle* pSfLayerNameGetStyle(SfLayerName* rec) { return rec ? &rec->style : nullptr; }

void vSfLayerNameSetStyle(SfLayerName* rec, const SfDrawStyle* style) {
  if (style)
    rec->style = *style;
  else
    vSfDrawStyleInit(&rec->style);
}

bool boSfLayerNamesHasBimData(const SfLayerNameList*) { return false; }
bool boSfLayerNameHasBimData(const SfLayerName*) { return false; }

// =============================================================================================
// Lookups

SfLayerName* pSfLayerNamesGetFirst(const SfLayerNameList* list) { return First(list); }
SfLayerName* pSfLayerNameGetNext(const SfLayerName* rec) { return Next(rec); }

SfLayerName* pSfLayerNamesFind(const SfLayerNameList* list, SfLayerId id) {
  return pSfLayerNamesFindOther(list, id, nullptr);
}

// Leaving one record out answers whether another record already uses the same identifier.
SfLayerName* pSfLayerNamesFindOther(const SfLayerNameList* list, SfLayerId id, const SfLayerName* except) {
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (r != except && boSfLayerIdEqual(r->id, id)) return r;
  return nullptr;
}

SfLayerName* pSfLayerNamesFindByName(const SfLayerNameList* list, const char* text) {
  if (!text) return nullptr;
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (r->name && std::strcmp(r->name, text) == 0) return r;
  return nullptr;
}

SfLayerName* pSfLayerNamesFindByGuid(const SfLayerNameList* list, const char* guid) {
  // An empty text is refused, as it would match a record whose own GUID text is empty.
  if (!guid || !*guid) return nullptr;
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (std::strcmp(r->guid, guid) == 0) return r;
  return nullptr;
}

const char* sSfLayerNamesGetName(const SfLayerNameList* list, SfLayerId id) {
  const SfLayerName* rec = pSfLayerNamesFind(list, id);
  // Null means no record or a record without a name; vSfLayerNamesAddDefault treats both alike.
  return rec ? rec->name : nullptr;
}

int iSfLayerNamesIndexOf(const SfLayerNameList* list, SfLayerId id) {
  // Counts records of every kind, so the index fits pSfLayerNamesGetNth with kSfLayerKindAny, not
  // with a single kind.
  int i = 0;
  for (SfLayerName* r = First(list); r; r = Next(r), ++i)
    if (boSfLayerIdEqual(r->id, id)) return i;
  return -1;
}

int iSfLayerNamesCountKind(const SfLayerNameList* list, int kind) {
  int n = 0;
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (Kind(r) == kind) ++n;
  return n;
}

int iSfLayerNamesMaxNumber(const SfLayerNameList* list, int kind) {
  // Starting at 0 makes a kind without records and one with just negative numbers both give 0.
  int most = 0;
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (Kind(r) == kind && iSfLayerIdGetNumber(r->id) > most) most = iSfLayerIdGetNumber(r->id);
  return most;
}

SfLayerName* pSfLayerNamesGetNth(const SfLayerNameList* list, int kind, int n) {
  // n counts down over the matching records: with kinds 1, 2, 1 in the list, kind 1 and n = 1 give
  // the third record.
  for (SfLayerName* r = First(list); r; r = Next(r))
    if (kind == kSfLayerKindAny || Kind(r) == kind) {
      if (n == 0) return r;
      --n;
    }
  return nullptr;
}

bool boSfLayerNamesHasMissing(const SfLayerNameList* a, const SfLayerNameList* b) {
  if (!a || !b) return false;
  // Searches b once per record of a until one is missing, so the cost can grow with the product of
  // both lengths.
  for (SfLayerName* r = First(a); r; r = Next(r))
    if (!pSfLayerNamesFind(b, r->id)) return true;
  return false;
}

SfDrawStyle* pSfLayerNamesGetStyle(const SfLayerNameList* list, SfLayerId id) {
  return pSfLayerNameGetStyle(pSfLayerNamesFind(list, id));
}

bool boSfLayerNamesSetStyle(SfLayerNameList* list, SfLayerId id, const SfDrawStyle* style) {
  SfLayerName* rec = pSfLayerNamesFind(list, id);
  if (!rec) return false;
  vSfLayerNameSetStyle(rec, style);
  return true;
}

bool boSfLayerNamesFindFirstKind(const SfLayerNameList* list, int kind, int* number, const char** name) {
  return GiveKindFrom(list, First(list), kind, number, name);
}

bool boSfLayerNamesFindNextKind(const SfLayerNameList* list, int kind, int* number, const char** name) {
  // The cursor is followed only while its record is still in the walked list, so a record deleted
  // between the calls ends the walk instead of being read.
  if (!list || tKindCursor.list != list || !Contains(list, tKindCursor.last)) {
    tKindCursor = {nullptr, nullptr};
    return false;
  }
  return GiveKindFrom(list, Next(tKindCursor.last), kind, number, name);
}

// =============================================================================================
// Names and defaults

SfLayerName* pSfLayerNamesSetName(SfLayerNameList* list, SfLayerId id, const char* name) {
  if (!list) return nullptr;
  SfLayerName* rec = pSfLayerNamesFind(list, id);
  if (!rec) {
    rec = InsertOrdered(list, id);
    if (!rec) return nullptr;
    vSfDrawStyleInit(&rec->style);
  }
  // Reached for old and new records alike; a renamed record keeps its style, GUID and other
  // settings.
  vSfLayerNameSetName(rec, name);
  return rec;
}

const char* sSfLayerIdDefaultName(SfLayerId id) {
  const int kind = iSfLayerIdGetKind(id), number = iSfLayerIdGetNumber(id);
  if (boSfLayerKindIsTheo(kind)) return sSfSettingsGetText(kSfSetSectLayerTheoName, number);
  if (boSfLayerKindIsPhys(kind)) return sSfSettingsGetText(kSfSetSectLayerPhysName, number);
  if (kind == 9) return sSfSettingsGetText(kSfSetSectLayerAdvancedName, number);
  return "";
}

void vSfLayerNamesAddDefault(SfLayerNameList* list, SfLayerId id) {
  // A record without a name passes this test and is named in place, while a name already given
  // stays.
  if (!list || !boSfLayerIdIsValid(&id) || sSfLayerNamesGetName(list, id)) return;
  pSfLayerNamesSetName(list, id, sSfLayerIdDefaultName(id));
}

void vSfLayerNamesAddDefaults(SfLayerNameList* list, int kind) {
  // Both ends belong to the run: {30, 32} adds 30, 31 and 32, and {6, 6} adds one layer.
  struct Run {
    int lo, hi;
  };
  static constexpr Run kTheo[] = {{0, 11}, {30, 32}, {40, 43}, {50, 52}, {60, 62}, {70, 73}};
  static constexpr Run kPhys[] = {{1, 1}, {6, 6}, {11, 11}, {16, 16}, {21, 21}, {91, 91}};
  auto add = [&](const auto& runs) {
    for (const Run& run : runs)
      for (int n = run.lo; n <= run.hi; ++n) vSfLayerNamesAddDefault(list, lSfLayerIdMake(kind, n));
  };
  if (boSfLayerKindIsTheo(kind)) add(kTheo);
  if (boSfLayerKindIsPhys(kind)) add(kPhys);
}

SfLayerName* pSfLayerNamesImportName(SfLayerNameList* dst, const SfLayerNameList* src, SfLayerId id) {
  SfLayerName* from = pSfLayerNamesFind(src, id);
  if (!from) return nullptr;
  if (!dst) return from;
  SfLayerName* have = pSfLayerNamesFind(dst, id);
  if (have && have->name) return have;
  // Kind 0 is refused only at this point, so a named record in dst, or src's own record for a null
  // dst, is returned before it.
  if (iSfLayerIdGetKind(id) == 0) return nullptr;
  return pSfLayerNamesSetName(dst, id, from->name);
}

bool boSfDbLayerIsComposed(const SfDb* db, SfLayerId id) {
  const SfLayerName* rec = pSfLayerNamesFind(pSfDbGetLayerNames(db), id);
  // Exactly 1 counts as composed; other non-zero values give false, as does a missing record.
  return rec && rec->composedType == 1;
}

void vSfLayerNamesClearGuids(SfLayerNameList* list) {
  // The text is made once, ahead of the loop, so the records all end up with the same new GUID.
  const std::string guid = NewGuidString();
  for (SfLayerName* r = First(list); r; r = Next(r)) SetGuidText(r, guid.c_str());
}

// =============================================================================================
// Labels

const char* sSfLayerNamesGetLabel(const SfLayerNameList* list, SfLayerId id) {
  const char* name = sSfLayerNamesGetName(list, id);
  if (!name) name = sSfLayerIdDefaultName(id);
  // The 3 feeds the * width: kind text "Ab", number 5 and name "n" give "Ab   5: n", while 1234
  // takes the four places it needs.
  return sStrFormatTemp("%s %*d%s%s", KindShortText(iSfLayerIdGetKind(id)), 3, iSfLayerIdGetNumber(id), ": ",
                        name);
}

const char* sSfLayerNamesGetShortLabel(const SfLayerNameList* list, SfLayerId id) {
  const char* label = sSfLayerNamesGetLabel(list, id);
  const int kind = iSfLayerIdGetKind(id);
  // Kinds 1, 2 and 8 are shortened, so "Ab.cd   5: n" becomes "Ab.  5: n". Their labels are also
  // cut to fit buf; those of other kinds are not.
  if (kind != 1 && kind != 2 && kind != 8) return sStrTempCopy(label);
  char buf[100];
  sStrCopy(buf, label, static_cast<int>(sizeof buf));
  vSfLayerLabelStripDotWord(buf);
  return sStrTempCopy(buf);
}

void vSfLayerLabelStripDotWord(char* text) {
  if (!text) return;
  char* dot = std::strchr(text, '.');
  if (!dot) return;
  // "Ab.cd 5" becomes "Ab.5", and "Ab.cd", with no blank, becomes "Ab.". The ranges overlap, hence
  // memmove, and the last + 1 carries the terminator along.
  char* blank = std::strchr(dot + 1, ' ');
  if (!blank)
    dot[1] = '\0';
  else
    std::memmove(dot + 1, blank + 1, std::strlen(blank + 1) + 1);
}

SfLayerId lSfLayerIdParseLabel(const char* text) {
  if (!text || !*text) return lSfLayerIdMake(0, 0);
  char buf[200];
  // Parsing works on a cut copy, so a label whose ": " lies beyond the buffer is not recognised.
  sStrCopy(buf, text, static_cast<int>(sizeof buf));
  const char* colon = LabelColon(buf);
  if (!colon) return lSfLayerIdMake(0, 0);
  int number = 0;
  const size_t kindLen = LabelKindAndNumber(buf, colon, &number);
  // The comparison runs over the length of the label's kind text, so the beginning of a kind text
  // matches too, and the first fitting kind in this order wins.
  static constexpr int kKinds[] = {1, 2, 3, 4, 5, 8, 9};
  for (int kind : kKinds)
    if (std::strncmp(KindShortText(kind), buf, kindLen) == 0) return lSfLayerIdMake(kind, number);
  // An unknown kind text still keeps its number, under kind 0.
  return lSfLayerIdMake(0, number);
}

SfLayerId lSfLayerIdParseLabelEx(const char* text, int kindA, int kindB) {
  if (!text || !*text) return lSfLayerIdParseLabel(text);
  char buf[200];
  sStrCopy(buf, text, static_cast<int>(sizeof buf));
  const char* colon = LabelColon(buf);
  if (!colon) return lSfLayerIdParseLabel(text);
  int number = 0;
  LabelKindAndNumber(buf, colon, &number);
  // The caller's kinds go before 8. Here the whole shortened kind text must open the label:
  // "Ab.cd" becomes "Ab.", which fits both "Ab.cd   5: n" and "Ab.  5: n".
  const int kinds[] = {kindA, kindB, 8};
  for (int kind : kinds) {
    char shortText[80];
    sStrCopy(shortText, KindShortText(kind), static_cast<int>(sizeof shortText));
    vSfLayerLabelStripDotWord(shortText);
    if (std::strncmp(buf, shortText, std::strlen(shortText)) == 0) return lSfLayerIdMake(kind, number);
  }
  // None of the preferred kinds fits, so the full kind texts decide.
  return lSfLayerIdParseLabel(text);
}
