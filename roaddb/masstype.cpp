/*
 * Keeps ordered lists of mass type records, each owning its texts, layer lists, ranges and two id
 * vectors. The linking work goes to the sf_idlist templates, which receive vSfMassTypeInit and
 * ReleaseRecord so that records get their defaults and give back their memory. Copying, merging
 * and filtering all pass through vSfMassTypeCopy or the remove function. The last part resolves a
 * record that borrows from a base record, sorts calculation types into sets by list kind, and uses
 * those sets to choose a default style and reset fields that do not apply.
 */
#include "roaddb/masstype.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <new>

#include <fmt/format.h>

#include "calc/planmass.h"
#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "foundation/str.h"
#include "roaddb/idlist.h"
#include "roaddb/sfdb.h"

namespace {

// Doubles as a reserved value: records whose category is really -1 cannot be selected on their
// own, as that filter takes everything.
constexpr int kAllCategories = -1;  // category filter with all bits set

// Frees what a record owns, its vectors included; the record itself stays.
void ReleaseRecord(SfMassType* rec) {
  // Clearing only empties the two vectors, so the containers still have to be deleted afterwards.
  // Setting the pointers to null lets a second release pass harmlessly, because deleting null does
  // nothing.
  vSfMassTypeClear(rec);
  delete rec->fromMasses;
  delete rec->toMasses;
  rec->fromMasses = nullptr;
  rec->toMasses = nullptr;
}

// A new record with the defaults in front of before (null appends).
SfMassType* NewRecord(SfMassTypeList* list, SfMassType* before) {
  return sf_idlist::NewRecord(list, before, vSfMassTypeInit);
}

// The list kind the predicates test: the list's, or the record's own without a list.
int KindFor(const SfMassTypeList* list, const SfMassType* rec) { return list ? list->kind : rec ? rec->kind : -1; }

bool In(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

// A missing vector counts as an empty one, so a record whose vector was never allocated equals one
// that has no ids. The order of the ids matters: {1, 2} and {2, 1} differ.
bool IdVectorsEqual(const std::vector<uint32_t>* a, const std::vector<uint32_t>* b) {
  static const std::vector<uint32_t> kNone;
  return (a ? *a : kNone) == (b ? *b : kNone);
}

// Makes dst hold the same ids in its own vector, so that two records never share one. A null
// source empties an existing dst but keeps its container; a missing dst is allocated only when
// there is a source to copy.
void CopyIds(std::vector<uint32_t>*& dst, const std::vector<uint32_t>* src) {
  if (!src) {
    if (dst) dst->clear();
    return;
  }
  if (!dst) dst = new std::vector<uint32_t>();
  *dst = *src;
}

}  // namespace

// The road database holds the two mass-type lists through these hooks.
SfPartHooks<SfMassTypeList> SfMassTypeListPartHooks() {
  // The kind chosen by the database is passed on to the new list. The copy hook needs nothing from
  // the database argument, and equality uses the fixed kGeoTolerance because the hook has no
  // tolerance parameter.
  return {
      .create = [](int kind) { return SfMassTypeListCreate(kind); },
      .free = vSfMassTypeListFree,
      .copy = [](SfMassTypeList* dst, const SfMassTypeList* src, SfDb*) { vSfMassTypeListCopy(dst, src); },
      .equal = [](const SfMassTypeList* a, const SfMassTypeList* b) {
        return boSfMassTypeListEqual(a, b, kGeoTolerance);
      },
  };
}

// =============================================================================================
// Lists

SfMassTypeList* SfMassTypeListCreate(int kind) { return sf_idlist::Create<SfMassType, SfMassTypeList>(kind); }

void vSfMassTypeListFree(SfMassTypeList** list) { sf_idlist::Free(list, vSfMassTypeListClear); }

// ReleaseRecord must be the callback here: dropping a record without it would leak its texts,
// layer lists, ranges and vectors.
void vSfMassTypeListClear(SfMassTypeList* list) { sf_idlist::Clear(list, ReleaseRecord); }

// Empties the ranges of each record; the records themselves and their other fields stay.
void vSfMassTypeListClearRanges(SfMassTypeList* list) {
  for (SfMassType* r = pSfMassTypeListFirst(list); r; r = pSfMassTypeNext(r)) vSfMassTypeRangesClear(&r->ranges);
}

void vSfMassTypeListCopy(SfMassTypeList* dst, const SfMassTypeList* src) {
  iSfMassTypeListCopyCategory(dst, src, kAllCategories);
}

// Replaces dst by the records of src that match category and returns the resulting list kind, or 0
// without dst. With a null src, dst stays as it is. For example, categories 1, 2, 1 filtered by 1
// leave the first and third record, in their old order.
int iSfMassTypeListCopyCategory(SfMassTypeList* dst, const SfMassTypeList* src, int category) {
  if (!dst || !src) return dst ? dst->kind : 0;
  // This case must come before the clear below, which would otherwise empty the source as well.
  if (dst == src) {
    // A list filtered in place keeps what a copy would have taken.
    if (category != kAllCategories) {
      SfMassType* r = pSfMassTypeListFirst(dst);
      while (r) {
        // The successor is fetched first because removal may release r, after which its link can
        // no longer be read.
        SfMassType* next = pSfMassTypeNext(r);
        if (r->category != category) vSfMassTypeListRemove(dst, r);
        r = next;
      }
    }
    return dst->kind;
  }
  vSfMassTypeListClear(dst);
  for (const SfMassType* r = pSfMassTypeListFirst(src); r; r = pSfMassTypeNext(r)) {
    if (category != kAllCategories && r->category != category) continue;
    if (SfMassType* copy = NewRecord(dst, nullptr)) vSfMassTypeCopy(copy, r);
  }
  dst->kind = src->kind;
  return dst->kind;
}

void vSfMassTypeListMerge(SfMassTypeList* dst, const SfMassTypeList* src) {
  sf_idlist::Merge(dst, src, pSfMassTypeListAdd, vSfMassTypeCopy);
}

// Merges with id and kind together as the key: a matching record is overwritten, a missing one is
// added, and records found only in dst remain. Id 4 of kind 0 and id 4 of kind 1 therefore stay
// two separate records.
void vSfMassTypeListMergeKind(SfMassTypeList* dst, const SfMassTypeList* src) {
  if (!dst || dst == src) return;
  for (const SfMassType* r = pSfMassTypeListFirst(src); r; r = pSfMassTypeNext(r)) {
    SfMassType* target = pSfMassTypeListFindKind(dst, r->id, r->kind);
    if (!target) target = pSfMassTypeListAddKind(dst, r->id, r->kind);
    // The target already carries the id and kind searched for, so copying these two fields again
    // does not change its key.
    if (target) vSfMassTypeCopy(target, r);
  }
}

bool boSfMassTypeListEqual(const SfMassTypeList* a, const SfMassTypeList* b, double tol) {
  return sf_idlist::ListsEqual<SfMassType>(
      a, b, [tol](const SfMassType* ra, const SfMassType* rb) { return boSfMassTypeEqual(ra, rb, tol); });
}

int iSfMassTypeListCount(const SfMassTypeList* list) { return list ? iSLinkCount(&list->list) : 0; }
int iSfMassTypeListGetKind(const SfMassTypeList* list) { return list ? list->kind : 0; }

// Overwrites the kind of each record with that of the list, so that pSfMassTypeListFindKind and
// the predicates called without a list see the same kind as those called with it.
void vSfMassTypeListStampKind(SfMassTypeList* list) {
  for (SfMassType* r = pSfMassTypeListFirst(list); r; r = pSfMassTypeNext(r)) r->kind = list->kind;
}

// Looks at the kinds stored in the records, not at the kind of the list; the two can differ until
// vSfMassTypeListStampKind has run.
bool boSfMassTypeListHasKind(const SfMassTypeList* list, int kind) {
  for (const SfMassType* r = pSfMassTypeListFirst(list); r; r = pSfMassTypeNext(r))
    if (r->kind == kind) return true;
  return false;
}

bool boSfMassTypeListAnyMissing(const SfMassTypeList* a, const SfMassTypeList* b) {
  return sf_idlist::AnyMissing<SfMassType>(a, b);
}

// True as soon as one id of a also occurs in b, whatever the kinds of the two records. An empty a
// gives false.
bool boSfMassTypeListAnyPresent(const SfMassTypeList* a, const SfMassTypeList* b) {
  for (const SfMassType* r = pSfMassTypeListFirst(a); r; r = pSfMassTypeNext(r))
    if (pSfMassTypeListFind(b, r->id)) return true;
  return false;
}

SfMassType* pSfMassTypeListFind(const SfMassTypeList* list, int id) { return sf_idlist::Find<SfMassType>(list, id); }

// Needed where one id occurs with several kinds, since pSfMassTypeListFind looks by id alone.
SfMassType* pSfMassTypeListFindKind(const SfMassTypeList* list, int id, int kind) {
  for (SfMassType* r = pSfMassTypeListFirst(list); r; r = pSfMassTypeNext(r))
    if (r->id == id && r->kind == kind) return r;
  return nullptr;
}

int iSfMassTypeListMaxId(const SfMassTypeList* list) { return sf_idlist::MaxId<SfMassType>(list); }

// Zero-based position of the first record with this id, or -1 when there is none. Positions shift
// when records are inserted or removed, so the result should not be kept across such changes.
int iSfMassTypeListIndex(const SfMassTypeList* list, int id) {
  int i = 0;
  for (const SfMassType* r = pSfMassTypeListFirst(list); r; r = pSfMassTypeNext(r), ++i)
    if (r->id == id) return i;
  return -1;
}

// Drops the records whose total over the container equals zero within the tolerance of boGeoEqual.
// Without a container no total can be formed, so the list is left alone instead of being emptied.
void vSfMassTypeListRemoveUnused(const SfSectionSet* container, SfMassTypeList* list) {
  if (!container || !list) return;
  SfMassType* r = pSfMassTypeListFirst(list);
  while (r) {
    // Has to be read before the removal, which may take r away.
    SfMassType* next = pSfMassTypeNext(r);
    if (boGeoEqual(dSfPlanMassTypeTotal(container, list, r), 0.0)) vSfMassTypeListRemove(list, r);
    r = next;
  }
}

SfMassType* pSfMassTypeListFirst(const SfMassTypeList* list) { return sf_idlist::First<SfMassType>(list); }

SfMassType* pSfMassTypeNext(const SfMassType* rec) { return sf_idlist::Next(rec); }

// =============================================================================================
// Records

SfMassType* pSfMassTypeListInsert(SfMassTypeList* list, SfMassType* before) {
  return list ? NewRecord(list, before) : nullptr;
}

SfMassType* pSfMassTypeListAdd(SfMassTypeList* list, int id) { return sf_idlist::Add(list, id, vSfMassTypeInit); }

// Returns null when the pair of id and kind already exists, so a non-null result is always a fresh
// record. Callers that also accept an existing one search first, as vSfMassTypeListMergeKind does.
SfMassType* pSfMassTypeListAddKind(SfMassTypeList* list, int id, int kind) {
  if (!list || pSfMassTypeListFindKind(list, id, kind)) return nullptr;
  // The record goes in front of the one FirstAbove yields for this id, or to the end of the list
  // when that is null.
  SfMassType* rec = NewRecord(list, sf_idlist::FirstAbove<SfMassType>(list, id));
  if (rec) {
    rec->id = id;
    rec->kind = kind;
  }
  return rec;
}

void vSfMassTypeListRemove(SfMassTypeList* list, SfMassType* rec) { sf_idlist::Remove(list, rec, ReleaseRecord); }

// Creates a record that belongs to no list; the caller releases it with vSfMassTypeFree. The
// zeroed memory matters, because vSfMassTypeInit leaves many fields untouched and tests the vector
// pointers for null.
SfMassType* SfMassTypeCreate() {
  auto* rec = static_cast<SfMassType*>(std::calloc(1, sizeof(SfMassType)));
  if (rec) vSfMassTypeInit(rec);
  return rec;
}

// Counterpart of SfMassTypeCreate, pairing free with its calloc. It does not unlink anything, so a
// record that sits in a list must go through vSfMassTypeListRemove instead.
void vSfMassTypeFree(SfMassType* rec) {
  if (!rec) return;
  ReleaseRecord(rec);
  std::free(rec);
}

// Sets only the defaults that differ from zero and expects zeroed memory for the rest. It frees
// nothing, so running it on a filled record would neither release its texts nor reset fields such
// as id and category.
void vSfMassTypeInit(SfMassType* rec) {
  rec->kind = -1;
  rec->scaleFactor = 1.0;
  rec->conversionFactor = 1.0;
  rec->resLayerExtRight = kGeoUndefined;
  rec->resLineLeft = -99999;
  rec->resLineRight = -99999;
  vSfMassTypeLayerListInit(&rec->fromLayers, 0, 1);
  vSfMassTypeLayerListInit(&rec->toLayers, 1, 0);
  vSfMassTypeLayerListInit(&rec->areaLayers, 2, 2);
  vSfMassTypeRangesInit(&rec->ranges);
  rec->restrictionLayer = lSfLayerIdMake(0, 0);
  vSfDrawStyleInit(&rec->style);
  // Allocation without exceptions may leave these pointers null; the clear, copy and compare
  // functions therefore all accept a missing vector.
  if (!rec->fromMasses) rec->fromMasses = new (std::nothrow) std::vector<uint32_t>();
  if (!rec->toMasses) rec->toMasses = new (std::nothrow) std::vector<uint32_t>();
}

// Releases the texts and empties the lists, ranges and vectors, but leaves the plain numbers, the
// style and the vector containers in place. The record can be filled again afterwards without
// another vSfMassTypeInit.
void vSfMassTypeClear(SfMassType* rec) {
  if (!rec) return;
  for (char** text : {&rec->stdCodeGroup, &rec->name, &rec->stdCode, &rec->cpCode, &rec->resLayerSur,
                      &rec->conversionUnit, &rec->info})
    vStrFree(text);
  vSfMassTypeLayerListClear(&rec->fromLayers);
  vSfMassTypeLayerListClear(&rec->toLayers);
  vSfMassTypeLayerListClear(&rec->areaLayers);
  vSfMassTypeRangesClear(&rec->ranges);
  if (rec->fromMasses) rec->fromMasses->clear();
  if (rec->toMasses) rec->toMasses->clear();
}

// Deep copy that overwrites dst, including its id and kind; its place in a list is not touched.
// Since dst is cleared first, copying a record onto itself would lose its contents, hence the
// early return.
void vSfMassTypeCopy(SfMassType* dst, const SfMassType* src) {
  if (!dst || !src || dst == src) return;
  vSfMassTypeClear(dst);
  vSfMassTypeLayerListCopy(&dst->fromLayers, &src->fromLayers);
  vSfMassTypeLayerListCopy(&dst->toLayers, &src->toLayers);
  vSfMassTypeLayerListCopy(&dst->areaLayers, &src->areaLayers);
  vSfMassTypeRangesCopy(&dst->ranges, &src->ranges);
  dst->balAccount = src->balAccount;
  dst->balFactor = src->balFactor;
  dst->calcType = src->calcType;
  dst->composedType = src->composedType;
  dst->combinedAreaOpType = src->combinedAreaOpType;
  dst->combinedAreaJoin = src->combinedAreaJoin;
  dst->minThickness = src->minThickness;
  dst->scaleFactor = src->scaleFactor;
  dst->conversionFactor = src->conversionFactor;
  // Texts go through sStrSetAlloc rather than a pointer assignment because each record frees its
  // own texts; a shared pointer would be freed twice.
  sStrSetAlloc(&dst->conversionUnit, src->conversionUnit);
  dst->pointInterval = src->pointInterval;
  dst->resLayerExt = src->resLayerExt;
  dst->resLayerExtRight = src->resLayerExtRight;
  dst->resLineLeft = src->resLineLeft;
  dst->resLineRight = src->resLineRight;
  dst->kind = src->kind;
  dst->id = src->id;
  dst->category = src->category;
  dst->restrictionLayer = src->restrictionLayer;
  sStrSetAlloc(&dst->stdCodeGroup, src->stdCodeGroup);
  sStrSetAlloc(&dst->name, src->name);
  sStrSetAlloc(&dst->stdCode, src->stdCode);
  sStrSetAlloc(&dst->cpCode, src->cpCode);
  dst->style = src->style;
  sStrSetAlloc(&dst->resLayerSur, src->resLayerSur);
  dst->extentAllTheo = src->extentAllTheo;
  dst->generateLayer = src->generateLayer;
  CopyIds(dst->fromMasses, src->fromMasses);
  CopyIds(dst->toMasses, src->toMasses);
  dst->baseMassId = src->baseMassId;
  sStrSetAlloc(&dst->info, src->info);
}

// Compares field by field and stops at the first difference, with the cheap entry counts ahead of
// the full list comparisons. Real numbers may differ by up to tol inclusive, while integers must
// match exactly. The drawing style takes no part, so records that differ only in style are equal.
// Two null records are equal, one null is not. A new field has to be added here as well as in
// vSfMassTypeCopy.
bool boSfMassTypeEqual(const SfMassType* a, const SfMassType* b, double tol) {
  if (!a || !b) return a == b;
  auto near = [tol](double x, double y) { return std::fabs(x - y) <= tol; };
  return iSfMassTypeLayerListCount(&a->fromLayers) == iSfMassTypeLayerListCount(&b->fromLayers) &&
         iSfMassTypeLayerListCount(&a->toLayers) == iSfMassTypeLayerListCount(&b->toLayers) &&
         iSfMassTypeLayerListCount(&a->areaLayers) == iSfMassTypeLayerListCount(&b->areaLayers) &&
         iSfMassTypeRangesCount(&a->ranges) == iSfMassTypeRangesCount(&b->ranges) &&
         boSfMassTypeLayerListEqual(&a->fromLayers, &b->fromLayers, tol) &&
         boSfMassTypeLayerListEqual(&a->toLayers, &b->toLayers, tol) &&
         boSfMassTypeLayerListEqual(&a->areaLayers, &b->areaLayers, tol) &&
         boSfMassTypeRangesEqual(&a->ranges, &b->ranges, tol) &&
         near(a->balFactor, b->balFactor) && near(a->minThickness, b->minThickness) &&
         near(a->pointInterval, b->pointInterval) && near(a->resLayerExt, b->resLayerExt) &&
         near(a->resLayerExtRight, b->resLayerExtRight) && near(a->scaleFactor, b->scaleFactor) &&
         near(a->conversionFactor, b->conversionFactor) &&
         a->resLineLeft == b->resLineLeft && a->resLineRight == b->resLineRight && a->calcType == b->calcType &&
         a->composedType == b->composedType && a->combinedAreaOpType == b->combinedAreaOpType &&
         a->combinedAreaJoin == b->combinedAreaJoin && a->kind == b->kind && a->id == b->id &&
         a->category == b->category && a->balAccount == b->balAccount && a->extentAllTheo == b->extentAllTheo &&
         a->generateLayer == b->generateLayer && boSfTextEqual(a->conversionUnit, b->conversionUnit) &&
         boSfTextEqual(a->stdCodeGroup, b->stdCodeGroup) && boSfTextEqual(a->name, b->name) &&
         boSfTextEqual(a->stdCode, b->stdCode) && boSfTextEqual(a->cpCode, b->cpCode) &&
         boSfTextEqual(a->resLayerSur, b->resLayerSur) && boSfTextEqual(a->info, b->info) &&
         a->restrictionLayer == b->restrictionLayer && IdVectorsEqual(a->fromMasses, b->fromMasses) &&
         IdVectorsEqual(a->toMasses, b->toMasses) && a->baseMassId == b->baseMassId;
}

// Comparator in the qsort form for an array of record pointers, so each argument is a pointer to
// such a pointer. It compares instead of subtracting because a difference of two ids can overflow,
// as with INT_MIN and 1.
int iSfMassTypeCompareId(const void* a, const void* b) {
  const int ia = (*static_cast<const SfMassType* const*>(a))->id;
  const int ib = (*static_cast<const SfMassType* const*>(b))->id;
  return ia > ib ? 1 : (ia < ib ? -1 : 0);
}

// Needs all conditions at once: composedType 0, a restriction layer of kind 0, 1 or 3, and three
// layer lists that each pass boSfMassTypeLayerListAllTheo. A null record gives false.
bool boSfMassTypeUsesTheoOnly(const SfMassType* rec) {
  return rec && rec->composedType == 0 && In(iSfLayerIdGetKind(rec->restrictionLayer), {0, 1, 3}) &&
         boSfMassTypeLayerListAllTheo(&rec->areaLayers) && boSfMassTypeLayerListAllTheo(&rec->fromLayers) &&
         boSfMassTypeLayerListAllTheo(&rec->toLayers);
}

// =============================================================================================
// Fields

int iSfMassTypeGetKind(const SfMassType* rec) { return rec ? rec->kind : -1; }
// Returns the kind to the -1 set by vSfMassTypeInit. Without a list, the calculation-type
// predicates then treat the record as belonging to no known kind.
void vSfMassTypeResetKind(SfMassType* rec) {
  if (rec) rec->kind = -1;
}
// The three join values live inside the layer lists, so their accessors reach through fromLayers,
// toLayers and areaLayers. The result layer text is the one text field defined with nullptr as its
// last argument instead of an empty text.
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetId, vSfMassTypeSetId, id)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetCategory, vSfMassTypeSetCategory, category)
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetStdCodeGroup, vSfMassTypeSetStdCodeGroup, stdCodeGroup, "")
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetBalAccount, vSfMassTypeSetBalAccount, balAccount)
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetBalFactor, vSfMassTypeSetBalFactor, balFactor)
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetName, vSfMassTypeSetName, name, "")
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetStdCode, vSfMassTypeSetStdCode, stdCode, "")
std::string SfMassTypeGetCpCode(const SfMassType* rec) { return rec && rec->cpCode ? rec->cpCode : ""; }
// The matching getter hands out a std::string by value, so a result fetched earlier stays valid
// when the text is replaced here.
void vSfMassTypeSetCpCode(SfMassType* rec, const char* text) {
  if (rec) sStrSetAlloc(&rec->cpCode, text);
}
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetMinThickness, vSfMassTypeSetMinThickness, minThickness)
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetScaleFactor, vSfMassTypeSetScaleFactor, scaleFactor)
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetConvFactor, vSfMassTypeSetConvFactor, conversionFactor)
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetConvUnit, vSfMassTypeSetConvUnit, conversionUnit, "")
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetPointInterval, vSfMassTypeSetPointInterval, pointInterval)
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetResLayerExt, vSfMassTypeSetResLayerExt, resLayerExt)
SF_VALUE_FIELD_DEF(SfMassType, double, dSfMassTypeGetResLayerExtRight, vSfMassTypeSetResLayerExtRight,
                   resLayerExtRight)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetResLineLeft, vSfMassTypeSetResLineLeft, resLineLeft)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetResLineRight, vSfMassTypeSetResLineRight, resLineRight)
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetResLayerSur, vSfMassTypeSetResLayerSur, resLayerSur, nullptr)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetExtentAllTheo, vSfMassTypeSetExtentAllTheo, extentAllTheo)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetGenerateLayer, vSfMassTypeSetGenerateLayer, generateLayer)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetCalcType, vSfMassTypeSetCalcType, calcType)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetCombAreaOpType, vSfMassTypeSetCombAreaOpType, combinedAreaOpType)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetCombAreaJoin, vSfMassTypeSetCombAreaJoin, combinedAreaJoin)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetComposedType, vSfMassTypeSetComposedType, composedType)
SF_VALUE_FIELD_DEF(SfMassType, SfLayerId, lSfMassTypeGetRestrictionLayer, vSfMassTypeSetRestrictionLayer,
                   restrictionLayer)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetFromLayersJoin, vSfMassTypeSetFromLayersJoin, fromLayers.join)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetToLayersJoin, vSfMassTypeSetToLayersJoin, toLayers.join)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetAreaLayersJoin, vSfMassTypeSetAreaLayersJoin, areaLayers.join)
SF_VALUE_FIELD_DEF(SfMassType, int, iSfMassTypeGetBaseMassId, vSfMassTypeSetBaseMassId, baseMassId)
SF_TEXT_FIELD_DEF(SfMassType, sSfMassTypeGetInfo, vSfMassTypeSetInfo, info, "")

SfDrawStyle* pSfMassTypeDrawStyle(SfMassType* rec) { return rec ? &rec->style : nullptr; }

// A null style means back to the defaults, not leave unchanged.
void vSfMassTypeSetDrawStyle(SfMassType* rec, const SfDrawStyle* style) {
  if (!rec) return;
  if (style)
    rec->style = *style;
  else
    vSfDrawStyleInit(&rec->style);
}

// This and the next accessors return pointers into the record itself: edits through them change
// the record directly, and they become invalid once it is released.
SfMassTypeLayerList* pSfMassTypeFromLayers(SfMassType* rec) { return rec ? &rec->fromLayers : nullptr; }
SfMassTypeLayerList* pSfMassTypeToLayers(SfMassType* rec) { return rec ? &rec->toLayers : nullptr; }
SfMassTypeLayerList* pSfMassTypeAreaLayers(SfMassType* rec) { return rec ? &rec->areaLayers : nullptr; }
SfMassTypeRangeList* pSfMassTypeRanges(SfMassType* rec) { return rec ? &rec->ranges : nullptr; }
// Can be null for an existing record too, when the vector could not be allocated.
std::vector<uint32_t>* pSfMassTypeFromMasses(SfMassType* rec) { return rec ? rec->fromMasses : nullptr; }
std::vector<uint32_t>* pSfMassTypeToMasses(SfMassType* rec) { return rec ? rec->toMasses : nullptr; }
int iSfMassTypeCountFromLayers(const SfMassType* rec) { return rec ? iSfMassTypeLayerListCount(&rec->fromLayers) : 0; }
int iSfMassTypeCountToLayers(const SfMassType* rec) { return rec ? iSfMassTypeLayerListCount(&rec->toLayers) : 0; }
int iSfMassTypeCountAreaLayers(const SfMassType* rec) { return rec ? iSfMassTypeLayerListCount(&rec->areaLayers) : 0; }
int iSfMassTypeCountRanges(const SfMassType* rec) { return rec ? iSfMassTypeRangesCount(&rec->ranges) : 0; }

const char* sSfEmptyText() { return ""; }

// Builds the text that iSfMassTypeParseLabel reads back: id 12 named Gravel becomes "12: Gravel".
// A record without a name still gets its id and the colon.
char* sSfMassTypeMakeLabel(const SfMassType* rec) {
  if (!rec) return sStrTempCopy("");
  return sStrTempCopy(fmt::format("{}: {}", rec->id, sStrOrEmpty(rec->name)).c_str());
}

// Reads the leading number and ignores the rest, so "12: Gravel" gives 12 because the conversion
// stops at the colon. Null, empty or non-numeric text gives 0, which cannot be told apart from a
// label with id 0.
int iSfMassTypeParseLabel(const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text) return 0;
  // Where long is wider than int, a plain cast could turn a huge number into an unrelated id, so
  // the value is held at the int limits.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// =============================================================================================
// Effective values

SfMassType* pSfMassTypeGetEffective(const SfMassTypeList* list, const SfMassType* rec) {
  // A record with composedType 2 takes its calculation values from the record named by baseMassId:
  // id 7 with base 3 yields record 3. Only one step is followed, and the result is null when the
  // base is not in the list. Without a list the record stands for itself.
  if (list && rec && rec->composedType == 2) return pSfMassTypeListFind(list, rec->baseMassId);
  return const_cast<SfMassType*>(rec);
}

double dSfMassTypeEffScaleFactor(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  // With no effective record the factor falls back to 1.0, which leaves a multiplied amount
  // unchanged.
  return eff ? eff->scaleFactor : 1.0;
}

double dSfMassTypeEffConvFactor(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  return eff ? eff->conversionFactor : 1.0;
}

const char* sSfMassTypeEffConvUnit(const SfMassTypeList* list, const SfMassType* rec) {
  return sSfMassTypeGetConvUnit(pSfMassTypeGetEffective(list, rec));
}

int iSfMassTypeEffCalcType(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  return eff ? eff->calcType : -1;
}

double dSfMassTypeResLayerExtOfSide(const SfMassType* rec, int side) {
  if (!rec) return 0.0;
  if (side == 2) return rec->resLayerExtRight > kGeoDefinedAbove ? rec->resLayerExtRight : rec->resLayerExt;
  if (side == 1) return rec->resLayerExt;
  return 0.0;
}

// The calculation type comes from the effective record, but the kind from the list or the record
// passed in. The result has three states: 1, 0, and -1 when there is no effective record. As -1
// also counts as true in a condition, callers that care must compare explicitly.
int iSfMassTypeIsCalcSetA(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  if (!eff) return -1;
  switch (KindFor(list, rec)) {
    case 0: return In(eff->calcType, {0, 8, 9, 10, 11});
    case 1: return In(eff->calcType, {6, 7});
    case 2: return eff->calcType == 8;
    default: return 0;
  }
}

// For kind 0 this set shares no type with set A. Any other kind, an unknown one included, is
// tested against 4 and 5. Type 7 thus belongs to set B under kind 0 but to set A under kind 1.
int iSfMassTypeIsCalcSetB(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  if (!eff) return -1;
  if (KindFor(list, rec) == 0) return In(eff->calcType, {1, 2, 3, 7, 12});
  return In(eff->calcType, {4, 5});
}

// Can be true for kind 2 only. Type 8 of that kind is in set A as well, so the sets do not exclude
// each other.
int iSfMassTypeIsCalcSetC(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  if (!eff) return -1;
  return KindFor(list, rec) == 2 && In(eff->calcType, {0, 1, 2, 3, 8});
}

bool boSfMassTypeIsCalc9To11(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  return eff && In(eff->calcType, {9, 10, 11});
}

// Independent of the kind, unlike sets A to C, and a plain false when there is no effective
// record.
bool boSfMassTypeIsCalcSetD(const SfMassTypeList* list, const SfMassType* rec) {
  const SfMassType* eff = pSfMassTypeGetEffective(list, rec);
  return eff && In(eff->calcType, {1, 2, 7, 9, 10, 11});
}

// Resets the whole style and then colours it by set, with A tested before B. In a list of kind 0,
// type 0 gets hatch fill 10, type 2 gets colour 109, and type 4 is in neither set and keeps colour
// 9. The result is that of the deciding test, so 1 does not tell which set matched.
int iSfMassTypeSetDefaultStyle(const SfMassTypeList* list, SfMassType* rec) {
  if (!rec) return 0;
  vSfDrawStyleInit(&rec->style);
  rec->style.color = 9;
  rec->style.lineType = 1;
  if (const int a = iSfMassTypeIsCalcSetA(list, rec)) {
    rec->style.hatchFillColor = 10;
    return a;
  }
  const int b = iSfMassTypeIsCalcSetB(list, rec);
  if (b) rec->style.color = 109;
  return b;
}

// Call it after the calculation type changes; it discards the settings that no longer apply, and
// they do not return when the type is changed back. In a list of kind 0, type 0 loses only its
// area layers, while type 10 also loses thickness, extensions, result lines and restriction.
void vSfMassTypeFitToCalcType(const SfMassTypeList* list, SfMassType* rec) {
  if (!rec) return;
  const int kind = KindFor(list, rec);
  // The record's own type, not the effective one: the first step looks only at this, while the
  // second also follows the base record through boSfMassTypeIsCalc9To11.
  const int type = rec->calcType;
  // 1. The layer lists the own calculation type does not use.
  if ((type == 0 && (kind == 0 || kind == 2)) || ((type == 6 || type == 7) && kind == 1) ||
      (In(type, {9, 10, 11}) && kind == 0)) {
    vSfMassTypeLayerListClear(&rec->areaLayers);
  } else if (type == 8 && kind == 0) {
    vSfMassTypeLayerListClear(&rec->fromLayers);
    vSfMassTypeLayerListClear(&rec->toLayers);
  }
  // 2. Area types and combined areas have no thickness, extension, result lines or restriction.
  if (type == 8 || boSfMassTypeIsCalc9To11(list, rec)) {
    // These are the same values a new record starts with, so a change to the defaults in
    // vSfMassTypeInit has to be repeated here.
    rec->minThickness = 0.0;
    rec->resLayerExt = 0.0;
    rec->resLayerExtRight = kGeoUndefined;
    rec->resLineLeft = -99999;
    rec->resLineRight = -99999;
    rec->restrictionLayer = lSfLayerIdMake(0, 0);
    vStrFree(&rec->resLayerSur);
  }
}
