/*
 * Keeps the layer references and chainage ranges that a mass type is measured with, and finds the
 * extent of the section line a reference points to. Both kinds of item are nodes of linked lists
 * walked from first to next. A reference owns its name and text, which are released before its
 * node goes; a range owns nothing. A reference can be filled from a text line, and its id,
 * resolved through the database settings on request, then selects the section line to measure. The
 * list copies append, so a caller who wants an exact copy clears the target first.
 */
#include "roaddb/masstypelayer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/str.h"
#include "roaddb/sectionline.h"
#include "roaddb/sfdb.h"

namespace {

// Frees what a reference owns and leaves its fields empty.
void ReleaseRef(SfMassTypeLayer* ref) {
  // The name comes from the string allocator and the text from new, so each needs its own release.
  // The node itself stays and is freed by the caller.
  vStrFree(&ref->name);
  delete ref->text;
  ref->text = nullptr;
}

// An object size of 0 marks a list header that is still zero-filled. Initialising it on the first
// add lets such a header be used directly, and its kind and join stay as they are.
void EnsureObjectSize(SfMassTypeLayerList* list) {
  if (list->list.objSize == 0) vSLinkInit(&list->list, sizeof(SfMassTypeLayer), nullptr);
}

}  // namespace

// Releases no names or texts, so it is meant for a list that holds no references.
void vSfMassTypeLayerListInit(SfMassTypeLayerList* list, int kind, int join) {
  vSLinkInit(&list->list, sizeof(SfMassTypeLayer), nullptr);
  list->kind = kind;
  list->join = join;
}

int iSfMassTypeLayerListGetKind(const SfMassTypeLayerList* list) { return list->kind; }
void vSfMassTypeLayerListSetKind(SfMassTypeLayerList* list, int kind) { list->kind = kind; }
int iSfMassTypeLayerListGetJoin(const SfMassTypeLayerList* list) { return list->join; }
void vSfMassTypeLayerListSetJoin(SfMassTypeLayerList* list, int join) { list->join = join; }
int iSfMassTypeLayerListCount(const SfMassTypeLayerList* list) { return list ? iSLinkCount(&list->list) : 0; }

// A null list gives null, so the loops built on this function simply do not run for it.
SfMassTypeLayer* pSfMassTypeLayerListFirst(const SfMassTypeLayerList* list) {
  return list ? static_cast<SfMassTypeLayer*>(list->list.first) : nullptr;
}

SfMassTypeLayer* pSfMassTypeLayerNext(const SfMassTypeLayer* ref) {
  return static_cast<SfMassTypeLayer*>(pSLinkGetNext(ref));
}

// Also serves as the membership test of vSfMassTypeLayerListRemove: -1 means the reference is not
// in this list.
int iSfMassTypeLayerListIndex(const SfMassTypeLayerList* list, const SfMassTypeLayer* ref) {
  int i = 0;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r), ++i)
    if (r == ref) return i;
  return -1;
}

// Appends at the end and gives null when no node could be made. Method 1 is the default here and
// in SfMassTypeLayerCreate; keep the two in step.
SfMassTypeLayer* pSfMassTypeLayerListAdd(SfMassTypeLayerList* list) {
  EnsureObjectSize(list);
  auto* ref = static_cast<SfMassTypeLayer*>(pSLinkAddObj(&list->list, nullptr, nullptr));
  if (ref) ref->method = 1;
  return ref;
}

// A reference that belongs to another list is left alone. The owned name and text must go first,
// because they cannot be reached once the node is deleted.
void vSfMassTypeLayerListRemove(SfMassTypeLayerList* list, SfMassTypeLayer* ref) {
  if (!list || !ref || iSfMassTypeLayerListIndex(list, ref) < 0) return;
  ReleaseRef(ref);
  vSLinkDeleteObj(&list->list, ref);
}

// Works in two passes: the first needs every node alive to step to the next, the second frees the
// nodes. Kind and join are kept.
void vSfMassTypeLayerListClear(SfMassTypeLayerList* list) {
  if (!list) return;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r)) ReleaseRef(r);
  vSLinkFreeAll(&list->list);
}

// Takes over kind and join but leaves the references already in dst in front of the new ones: 2 in
// dst and 3 in src make 5.
void vSfMassTypeLayerListCopy(SfMassTypeLayerList* dst, const SfMassTypeLayerList* src) {
  if (dst == src) return;
  dst->kind = src->kind;
  dst->join = src->join;
  for (SfMassTypeLayer* r = pSfMassTypeLayerListFirst(src); r; r = pSfMassTypeLayerNext(r))
    if (SfMassTypeLayer* copy = pSfMassTypeLayerListAdd(dst)) vSfMassTypeLayerCopy(copy, r);
}

// References are paired by position, so two lists with the same different references in another
// order are not equal.
bool boSfMassTypeLayerListEqual(const SfMassTypeLayerList* a, const SfMassTypeLayerList* b, double tol) {
  if (a->kind != b->kind || a->join != b->join) return false;
  const SfMassTypeLayer* ra = pSfMassTypeLayerListFirst(a);
  const SfMassTypeLayer* rb = pSfMassTypeLayerListFirst(b);
  for (; ra && rb; ra = pSfMassTypeLayerNext(ra), rb = pSfMassTypeLayerNext(rb))
    if (!boSfMassTypeLayerEqual(ra, rb, tol)) return false;
  return true;
}

// An empty or null list counts as all theoretical, since no reference contradicts it.
bool boSfMassTypeLayerListAllTheo(const SfMassTypeLayerList* list) {
  for (const SfMassTypeLayer* r = pSfMassTypeLayerListFirst(list); r; r = pSfMassTypeLayerNext(r))
    if (!boSfMassTypeLayerIsTheo(r)) return false;
  return true;
}

// The zero fill matters: name and text start as null, which the setters and the release step rely
// on.
SfMassTypeLayer* SfMassTypeLayerCreate() {
  auto* ref = static_cast<SfMassTypeLayer*>(std::calloc(1, sizeof(SfMassTypeLayer)));
  if (ref) ref->method = 1;
  return ref;
}

// For references from SfMassTypeLayerCreate only. One that sits in a list goes through
// vSfMassTypeLayerListRemove, which also unlinks it.
void vSfMassTypeLayerFree(SfMassTypeLayer* ref) {
  if (!ref) return;
  ReleaseRef(ref);
  std::free(ref);
}

// Copies field by field because a plain struct assignment would overwrite the list link of dst and
// make both references own the same name and text.
void vSfMassTypeLayerCopy(SfMassTypeLayer* dst, const SfMassTypeLayer* src) {
  if (dst == src) return;
  dst->id = src->id;
  dst->method = src->method;
  dst->offset = src->offset;
  sStrSetAlloc(&dst->name, src->name);
  vSfMassTypeLayerSetText(dst, SfMassTypeLayerGetText(src));
  dst->priority = src->priority;
  dst->flags = src->flags;
  dst->value = src->value;
}

// Only the offset has a tolerance, and the limit counts as equal: 1.5 and 1.75 match for tol 0.25.
// A missing name differs from an empty one, while a missing text reads as empty.
bool boSfMassTypeLayerEqual(const SfMassTypeLayer* a, const SfMassTypeLayer* b, double tol) {
  return a->id == b->id && a->method == b->method && a->flags == b->flags &&
         std::fabs(static_cast<double>(a->offset) - static_cast<double>(b->offset)) <= tol &&
         boSfTextEqual(a->name, b->name) && SfMassTypeLayerGetText(a) == SfMassTypeLayerGetText(b);
}

bool boSfMassTypeLayerIsTheo(const SfMassTypeLayer* ref) { return boSfLayerIdIsTheo(ref->id); }

// Sort order over pointers to reference pointers: first those without flag bit 4, then by layer
// kind, then by number. A reference of kind 3, number 9 without the bit comes before one of kind
// 0, number 1 with it.
int iSfMassTypeLayerCompare(const void* a, const void* b) {
  const auto* ra = *static_cast<const SfMassTypeLayer* const*>(a);
  const auto* rb = *static_cast<const SfMassTypeLayer* const*>(b);
  const int fa = (ra->flags & 4) ? 1 : 0;
  const int fb = (rb->flags & 4) ? 1 : 0;
  if (fa != fb) return fa > fb ? 1 : -1;
  const int ka = iSfLayerIdGetKind(ra->id), kb = iSfLayerIdGetKind(rb->id);
  if (ka != kb) return ka > kb ? 1 : -1;
  const int na = iSfLayerIdGetNumber(ra->id), nb = iSfLayerIdGetNumber(rb->id);
  if (na != nb) return na > nb ? 1 : -1;
  return 0;
}

SfLayerId lSfMassTypeLayerGetId(const SfMassTypeLayer* ref) { return ref->id; }
void vSfMassTypeLayerSetId(SfMassTypeLayer* ref, SfLayerId id) { ref->id = id; }
// Gives null for a missing name, unlike SfMassTypeLayerGetText, which gives an empty string.
const char* sSfMassTypeLayerGetName(const SfMassTypeLayer* ref) { return ref->name; }
void vSfMassTypeLayerSetName(SfMassTypeLayer* ref, const char* name) { sStrSetAlloc(&ref->name, name); }
std::string SfMassTypeLayerGetText(const SfMassTypeLayer* ref) { return ref->text ? *ref->text : std::string(); }

// An empty text is stored as null, so a string object exists only for a non-empty text.
void vSfMassTypeLayerSetText(SfMassTypeLayer* ref, const std::string& text) {
  if (text.empty()) {
    delete ref->text;
    ref->text = nullptr;
  } else if (ref->text) {
    *ref->text = text;
  } else {
    ref->text = new std::string(text);
  }
}

SF_VALUE_FIELD_DEF(SfMassTypeLayer, int, iSfMassTypeLayerGetMethod, vSfMassTypeLayerSetMethod, method)
SF_VALUE_FIELD_DEF(SfMassTypeLayer, double, dSfMassTypeLayerGetOffset, vSfMassTypeLayerSetOffset, offset)
SF_VALUE_FIELD_DEF(SfMassTypeLayer, int, iSfMassTypeLayerGetPriority, vSfMassTypeLayerSetPriority, priority)
SF_VALUE_FIELD_DEF(SfMassTypeLayer, double, dSfMassTypeLayerGetValue, vSfMassTypeLayerSetValue, value)
SF_VALUE_FIELD_DEF(SfMassTypeLayer, int, iSfMassTypeLayerGetFlags, vSfMassTypeLayerSetFlags, flags)

bool boSfMassTypeLayerHasFlag(const SfMassTypeLayer* ref, unsigned bits) { return ref && (ref->flags & bits) != 0; }

// Several bits can be changed at once and the others stay: flags 5 with bits 4 and on 0 become 1.
void vSfMassTypeLayerSetFlag(SfMassTypeLayer* ref, unsigned bits, int on) {
  if (!ref) return;
  if (on)
    ref->flags |= bits;
  else
    ref->flags &= ~bits;
}

// ---------------------------------------------------------------------------------------------
// Text form

void vSfMassTypeLayerParse(const char* line, int /*reserved*/, SfMassTypeLayer* ref) {
  // Empty fields leave the reference as it was, so defaults set before the call survive. The line
  // "|0.5||4||||" sets offset 0.5 and flags 4 and changes nothing else.
  if (!line || !ref) return;
  constexpr int kFieldSize = 2000;
  // One buffer serves all fields and each next() overwrites it, so a value must be converted or
  // copied before the following call.
  char field[kFieldSize];
  const char* cursor = line;
  // The fields in their order in the line; each reader runs only for a non-empty field.
  auto next = [&]() -> const char* { return sStrNextField(field, kFieldSize, &cursor, '|'); };
  if (*next()) {
    // Read as unsigned so that codes above 2147483647 keep their 32-bit pattern when passed on as
    // int: 4294967295 arrives as -1.
    const unsigned long code = std::strtoul(field, nullptr, 10);
    ref->id = lSfLayerIdFromCode(static_cast<int>(static_cast<uint32_t>(code)));
  }
  if (*next()) ref->offset = static_cast<float>(dStrToDouble(field, nullptr));
  if (*next()) vSfMassTypeLayerSetName(ref, field);
  if (*next()) ref->flags = static_cast<uint32_t>(iStrToInt(field, nullptr));
  if (*next()) ref->method = iStrToInt(field, nullptr);
  if (*next()) ref->priority = iStrToInt(field, nullptr);
  if (*next()) ref->value = static_cast<float>(dStrToDouble(field, nullptr));
  if (*next()) vSfMassTypeLayerSetText(ref, field);
}

// ---------------------------------------------------------------------------------------------
// Section lines of references

SfLayerId lSfMassTypeResolveLayerId(const SfDb* db, SfLayerId id) {
  // Only the kind is replaced, by the one the database calculates with; the number stays. If the
  // theoretical setting is 3, a theoretical id with number 12 becomes kind 3, number 12. Ids that
  // are neither theoretical nor physical pass unchanged.
  const int number = iSfLayerIdGetNumber(id);
  if (boSfLayerIdIsTheo(id)) return lSfLayerIdMake(iSfDbGetCalcTheo(db), number);
  if (boSfLayerIdIsPhys(id)) return lSfLayerIdMake(iSfDbGetCalcPhys(db), number);
  return id;
}

int iSfMassTypeLayerLineExtent(const SfDb* db, const SfSection* section, const SfMassTypeLayer* ref, GeoBox2d* box,
                               const char* ranges, int resolve, const std::string* filter) {
  // Done before any check, so each early return of 0 leaves an empty box and not the values of an
  // earlier call.
  vGeoBox2dSetEmpty(box);
  if (!section || !ref) return 0;
  const SfLayerId id = resolve ? lSfMassTypeResolveLayerId(db, ref->id) : ref->id;
  const SfSectionLine* line = pSfSectFindLine(section, id);
  if (!line) return 0;
  // The line belongs to the section and other references may use it too, so the offset is applied
  // to a temporary copy.
  SfSectionLine* copy = SfSectLineCreate();
  if (!copy) return 0;
  vSfSectLineCopy(copy, line);
  // The offset counts for method 2 only; with the default method 1 the line is measured as it
  // stands.
  if (ref->method == 2 && ref->offset != 0.0f) vSfSectLineAdjust(copy, 2, ref->offset);
  const int result = iSfSectLineGetExtent(copy, box, ranges, filter);
  vSfSectLineFree(copy);
  return result;
}

// Forwards to vSfMassTypeLayerLineExtent's counterpart above with the same arguments; the
// temporary line is freed there, so only the box and the result reach the caller.
int iSfMassTypeLayerMakeLine(const SfDb* db, const SfSection* section, const SfMassTypeLayer* ref, GeoBox2d* box,
                             const char* ranges, int resolve, const std::string* filter) {
  return iSfMassTypeLayerLineExtent(db, section, ref, box, ranges, resolve, filter);
}

// Two missing texts are equal, but a missing text and an empty one are not.
bool boSfTextEqual(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::strcmp(a, b) == 0;
}

// ---------------------------------------------------------------------------------------------
// Chainage ranges

void vSfMassTypeRangesInit(SfMassTypeRangeList* list) { vSLinkInit(&list->list, sizeof(SfMassTypeRange), nullptr); }

SfMassTypeRangeList* SfMassTypeRangesCreate() {
  auto* list = static_cast<SfMassTypeRangeList*>(std::calloc(1, sizeof(SfMassTypeRangeList)));
  if (list) vSfMassTypeRangesInit(list);
  return list;
}

// For headers from SfMassTypeRangesCreate only; the list embedded in a mass type is cleared
// instead, as its header is not a heap block of its own.
void vSfMassTypeRangesFree(SfMassTypeRangeList* list) {
  if (!list) return;
  vSfMassTypeRangesClear(list);
  std::free(list);
}

int iSfMassTypeRangesCount(const SfMassTypeRangeList* list) { return list ? iSLinkCount(&list->list) : 0; }

SfMassTypeRange* pSfMassTypeRangesFirst(const SfMassTypeRangeList* list) {
  return list ? static_cast<SfMassTypeRange*>(list->list.first) : nullptr;
}

SfMassTypeRange* pSfMassTypeRangeNext(const SfMassTypeRange* item) {
  return static_cast<SfMassTypeRange*>(pSLinkGetNext(item));
}

int iSfMassTypeRangesIndex(const SfMassTypeRangeList* list, const SfMassTypeRange* item) {
  int i = 0;
  for (SfMassTypeRange* r = pSfMassTypeRangesFirst(list); r; r = pSfMassTypeRangeNext(r), ++i)
    if (r == item) return i;
  return -1;
}

// A null before appends. A header that is still zero-filled is initialised first.
SfMassTypeRange* pSfMassTypeRangesInsert(SfMassTypeRangeList* list, SfMassTypeRange* before) {
  if (!list) return nullptr;
  if (list->list.objSize == 0) vSfMassTypeRangesInit(list);
  return static_cast<SfMassTypeRange*>(pSLinkAddObj(&list->list, before, nullptr));
}

// Expects ascending starts and inserts before the first greater one, so an equal start goes behind
// those present: adding 100 to 0, 100, 200 puts it before 200. The end is 0.0 until the caller
// sets it; a range from 100 to 0 matches no chainage in pSfMassTypeRangesFind.
void vSfMassTypeRangesAddSorted(SfMassTypeRangeList* list, double from) {
  SfMassTypeRange* before = pSfMassTypeRangesFirst(list);
  while (before && !(before->from > from)) before = pSfMassTypeRangeNext(before);
  if (SfMassTypeRange* item = pSfMassTypeRangesInsert(list, before)) {
    item->from = from;
    item->to = 0.0;
  }
}

// Membership is not tested here, so the item must come from this list.
void vSfMassTypeRangesDeleteItem(SfMassTypeRangeList* list, SfMassTypeRange* item) {
  if (list && item) vSLinkDeleteObj(&list->list, item);
}

void vSfMassTypeRangesClear(SfMassTypeRangeList* list) {
  if (list) vSLinkFreeAll(&list->list);
}

// Appends in source order without sorting; ranges already in dst stay in front.
void vSfMassTypeRangesCopy(SfMassTypeRangeList* dst, const SfMassTypeRangeList* src) {
  if (!dst || dst == src) return;
  for (const SfMassTypeRange* r = pSfMassTypeRangesFirst(src); r; r = pSfMassTypeRangeNext(r))
    if (SfMassTypeRange* copy = pSfMassTypeRangesInsert(dst, nullptr)) vSfMassTypeRangeCopy(copy, r);
}

// Both ends belong to a range and the first match wins: with 0 to 100 and 100 to 200, chainage 100
// gives the first.
SfMassTypeRange* pSfMassTypeRangesFind(const SfMassTypeRangeList* list, double x) {
  for (SfMassTypeRange* r = pSfMassTypeRangesFirst(list); r; r = pSfMassTypeRangeNext(r))
    if (r->from <= x && x <= r->to) return r;
  return nullptr;
}

// The tolerance test comes first, so starts that differ only by rounding rank as equal. The ends
// play no part in the order.
int iSfMassTypeRangeCompare(const void* a, const void* b) {
  const auto* ra = *static_cast<const SfMassTypeRange* const*>(a);
  const auto* rb = *static_cast<const SfMassTypeRange* const*>(b);
  if (boGeoEqual(ra->from, rb->from)) return 0;
  return ra->from > rb->from ? 1 : -1;
}

void vSfMassTypeRangeCopy(SfMassTypeRange* dst, const SfMassTypeRange* src) {
  dst->from = src->from;
  dst->to = src->to;
  dst->fromFlag = src->fromFlag;
  dst->toFlag = src->toFlag;
}

// Returns out so that the call can be used inside an expression. The bounds are passed on
// unordered, as stored.
DblRange* pSfMassTypeRangeGet(DblRange* out, const SfMassTypeRange* item) {
  out->lo = item->from;
  out->hi = item->to;
  return out;
}

// Changes the bounds only; both flags keep their values.
void vSfMassTypeRangeSet(SfMassTypeRange* item, const DblRange* range) {
  item->from = range->lo;
  item->to = range->hi;
}

SF_VALUE_FIELD_DEF(SfMassTypeRange, int, iSfMassTypeRangeGetFromFlag, vSfMassTypeRangeSetFromFlag, fromFlag)
SF_VALUE_FIELD_DEF(SfMassTypeRange, int, iSfMassTypeRangeGetToFlag, vSfMassTypeRangeSetToFlag, toFlag)

bool boSfMassTypeRangeEqual(const SfMassTypeRange* a, const SfMassTypeRange* b, double tol) {
  // The flags must match exactly; the tolerance applies to the two bounds alone.
  if (a->fromFlag != b->fromFlag || a->toFlag != b->toFlag) return false;
  const DblRange ra{a->from, a->to};
  const DblRange rb{b->from, b->to};
  return boRangeEqualTol(&ra, &rb, tol);
}

// Compares by position, like the layer lists, and two null lists are equal.
bool boSfMassTypeRangesEqual(const SfMassTypeRangeList* a, const SfMassTypeRangeList* b, double tol) {
  const SfMassTypeRange* ra = pSfMassTypeRangesFirst(a);
  const SfMassTypeRange* rb = pSfMassTypeRangesFirst(b);
  for (; ra && rb; ra = pSfMassTypeRangeNext(ra), rb = pSfMassTypeRangeNext(rb))
    if (!boSfMassTypeRangeEqual(ra, rb, tol)) return false;
  return true;
}
