// Tunnel parameters: layers of chainage ranges with their parameter records, and the profile classes.
#include "design/tunnelparam.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "design/tableshape.h"
#include "foundation/geo.h"
#include "foundation/str.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

namespace {

// Stable sort of a doubly linked list: the singly linked merge sort over the next links, then the prev
// links and the last object rebuilt.
void SortStable(DLinkList* list, LinkCompare greater) {
  // The temporary header borrows the nodes of the list, so nothing is copied and the ranges keep
  // their addresses. The sort follows next links as in a singly linked list, which works only
  // while DLinkNode has its next link where SLinkNode has it.
  SLinkList chain{list->first, list->last, list->objSize, nullptr};
  vSfTableSortStable(&chain, greater);
  // The sort leaves the prev links in their old order, so each object gets the one visited before
  // it and the first gets null. The cast needs the link to be the first member of the object.
  void* prev = nullptr;
  for (void* o = chain.first; o; o = pDLinkGetNext(o)) {
    static_cast<DLinkNode*>(o)->prev = prev;
    prev = o;
  }
  list->first = chain.first;
  // The loop leaves its last visited object in prev; for an empty list that is still null, as is
  // the first object.
  list->last = prev;
}

// Deleting the first range until none is left keeps the membership search in
// vSfTunnelParamRangeDelete short, since it finds its range at index 0. The loop ends because the
// deletion also unlinks.
void DeleteRanges(SfTunnelParamLayer* layer) {
  while (auto* r = pSfTunnelParamRangeGetFirst(layer)) vSfTunnelParamRangeDelete(layer, r);
}

// Zero-based position by address; -1 for a null or unlisted object. Only list members are
// followed, so obj itself is never read. The next function is passed in so that layers (singly
// linked) and ranges (doubly linked) share the search.
template <class T>
int IndexIn(const void* first, const T* obj, void* (*next)(const void*)) {
  if (!obj) return -1;
  int i = 0;
  for (const void* o = first; o; o = next(o), ++i)
    if (o == obj) return i;
  return -1;
}

}  // namespace

// The create hook ignores its number and the copy hook its database, as neither is needed to build
// or copy this part.
SfPartHooks<SfTunnelParamData> SfTunnelParamDataPartHooks() {
  return {
      .create = [](int) { return SfTunnelParamDataCreate(); },
      .free = vSfTunnelParamDataFree,
      .copy = [](SfTunnelParamData* dst, const SfTunnelParamData* src, SfDb*) { vSfTunnelParamDataCopy(dst, src); },
  };
}

// ---- The object ----

SfTunnelParamData* SfTunnelParamDataCreate() {
  auto* data = static_cast<SfTunnelParamData*>(std::calloc(1, sizeof(SfTunnelParamData)));
  if (data) vSLinkInit(&data->layers, sizeof(SfTunnelParamLayer), nullptr);
  return data;
}

// Takes the address of the caller's pointer and sets it to null, so a second call on the same
// variable does nothing.
void vSfTunnelParamDataFree(SfTunnelParamData** pp) {
  if (!pp || !*pp) return;
  vSfTunnelParamDataClear(*pp);
  std::free(*pp);
  *pp = nullptr;
}

// Layers go one by one because each has ranges with their own names and records to release. The
// list is initialised again only once it is empty; doing that earlier would lose the layers.
void vSfTunnelParamDataClear(SfTunnelParamData* data) {
  if (!data) return;
  while (auto* layer = pSfTunnelParamLayerGetFirst(data)) vSfTunnelParamLayerDelete(data, layer);
  vSLinkInit(&data->layers, sizeof(SfTunnelParamLayer), nullptr);
}

void vSfTunnelParamDataCopy(SfTunnelParamData* dst, const SfTunnelParamData* src) {
  // Without the test for the same object, clearing the target would wipe the source before it is
  // read.
  if (!dst || !src || dst == src) return;
  vSfTunnelParamDataClear(dst);
  // A null position appends, so the layers keep the order of the source. If a layer can't be
  // allocated, vSfTunnelParamLayerCopy gets a null target and skips it.
  for (auto* l = pSfTunnelParamLayerGetFirst(src); l; l = pSfTunnelParamLayerGetNext(l))
    vSfTunnelParamLayerCopy(pSfTunnelParamLayerNew(dst, nullptr), l);
}

// Sorts the ranges inside each layer; the order of the layers themselves stays as it is.
void vSfTunnelParamDataSort(SfTunnelParamData* data) {
  for (auto* l = pSfTunnelParamLayerGetFirst(data); l; l = pSfTunnelParamLayerGetNext(l)) vSfTunnelParamLayerSort(l);
}

// ---- Layers ----

SfTunnelParamLayer* pSfTunnelParamLayerGetFirst(const SfTunnelParamData* data) {
  return data ? static_cast<SfTunnelParamLayer*>(data->layers.first) : nullptr;
}

SfTunnelParamLayer* pSfTunnelParamLayerGetNext(const SfTunnelParamLayer* layer) {
  return static_cast<SfTunnelParamLayer*>(pSLinkGetNext(layer));
}

SfTunnelParamLayer* pSfTunnelParamLayerNew(SfTunnelParamData* data, SfTunnelParamLayer* before) {
  if (!data) return nullptr;
  auto* layer = static_cast<SfTunnelParamLayer*>(pSLinkAddObj(&data->layers, before, nullptr));
  // The range list has to know its object size before pSfTunnelParamRangeNew can add to it.
  if (layer) vDLinkInit(&layer->ranges, sizeof(SfTunnelParamRange), nullptr);
  return layer;
}

// Keeps the layers ascending by number, whatever their kind, provided they were so before. A new
// layer goes behind those of equal number: with 32, 34, 34, 36 in the list, another 34 lands in
// front of 36.
SfTunnelParamLayer* pSfTunnelParamLayerAdd(SfTunnelParamData* data, SfLayerId id) {
  if (!data) return nullptr;
  const int number = iSfLayerIdGetNumber(id);
  SfTunnelParamLayer* before = pSfTunnelParamLayerGetFirst(data);
  while (before && iSfLayerIdGetNumber(before->id) <= number) before = pSfTunnelParamLayerGetNext(before);
  SfTunnelParamLayer* layer = pSfTunnelParamLayerNew(data, before);
  if (layer) layer->id = id;
  return layer;
}

// Compares the ids with boSfLayerIdEqual, not by number alone as the insertion does. Among
// duplicates the first in the list is returned.
SfTunnelParamLayer* pSfTunnelParamLayerFind(const SfTunnelParamData* data, SfLayerId id) {
  for (auto* l = pSfTunnelParamLayerGetFirst(data); l; l = pSfTunnelParamLayerGetNext(l))
    if (boSfLayerIdEqual(l->id, id)) return l;
  return nullptr;
}

// Layers store no name here, so each id is looked up in layerNames and compared case-sensitively.
// A layer without a name there is passed over.
SfTunnelParamLayer* pSfTunnelParamLayerFindByName(const SfTunnelParamData* data, const SfLayerNameList* layerNames,
                                                  const char* name) {
  if (!name) return nullptr;
  for (auto* l = pSfTunnelParamLayerGetFirst(data); l; l = pSfTunnelParamLayerGetNext(l)) {
    const char* own = sSfLayerNamesGetName(layerNames, l->id);
    if (own && std::strcmp(own, name) == 0) return l;
  }
  return nullptr;
}

// One above the highest number in use between 32 and 39; gaps are not filled. No such layer gives
// 32, layers 32 and 35 give 36, and 39 in use gives 40, which is outside the counted span. Kinds
// are ignored.
int iSfTunnelParamNextLayerNo(const SfTunnelParamData* data) {
  int highest = 31;
  for (auto* l = pSfTunnelParamLayerGetFirst(data); l; l = pSfTunnelParamLayerGetNext(l)) {
    const int n = iSfLayerIdGetNumber(l->id);
    if (n >= 32 && n <= 39 && n > highest) highest = n;
  }
  return highest + 1;
}

// Replaces the ranges and the id but leaves the target linked where it is in its own list.
void vSfTunnelParamLayerCopy(SfTunnelParamLayer* dst, const SfTunnelParamLayer* src) {
  if (!dst || !src || dst == src) return;
  DeleteRanges(dst);
  for (auto* r = pSfTunnelParamRangeGetFirst(src); r; r = pSfTunnelParamRangeGetNext(r))
    vSfTunnelParamRangeCopy(pSfTunnelParamRangeNew(dst, nullptr), r);
  dst->id = src->id;
}

void vSfTunnelParamLayerDelete(SfTunnelParamData* data, SfTunnelParamLayer* layer) {
  // A layer belonging to another object is ignored. The ranges must go first, as they can be
  // reached only through the layer.
  if (!data || !layer || iSfTunnelParamLayerIndex(data, layer) < 0) return;
  DeleteRanges(layer);
  vSLinkDeleteObj(&data->layers, layer);
}

SfLayerId lSfTunnelParamLayerGetId(const SfTunnelParamLayer* layer) { return layer ? layer->id : 0; }

void vSfTunnelParamLayerSetId(SfTunnelParamLayer* layer, SfLayerId id) {
  if (layer) layer->id = id;
}

int iSfTunnelParamLayerIndex(const SfTunnelParamData* data, const SfTunnelParamLayer* layer) {
  return data ? IndexIn(data->layers.first, layer, pSLinkGetNext) : -1;
}

// Orders by start chainage; ranges whose starts count as equal keep their relative order.
void vSfTunnelParamLayerSort(SfTunnelParamLayer* layer) {
  if (layer) SortStable(&layer->ranges, iSfTunnelParamRangeCmp);
}

// ---- Ranges ----

SfTunnelParamRange* pSfTunnelParamRangeGetFirst(const SfTunnelParamLayer* layer) {
  return layer ? static_cast<SfTunnelParamRange*>(layer->ranges.first) : nullptr;
}

SfTunnelParamRange* pSfTunnelParamRangeGetLast(const SfTunnelParamLayer* layer) {
  return layer ? static_cast<SfTunnelParamRange*>(layer->ranges.last) : nullptr;
}

SfTunnelParamRange* pSfTunnelParamRangeGetNext(const SfTunnelParamRange* range) {
  return static_cast<SfTunnelParamRange*>(pDLinkGetNext(range));
}

SfTunnelParamRange* pSfTunnelParamRangeGetPrev(const SfTunnelParamRange* range) {
  return static_cast<SfTunnelParamRange*>(pDLinkGetPrev(range));
}

SfTunnelParamRange* pSfTunnelParamRangeNew(SfTunnelParamLayer* layer, SfTunnelParamRange* before) {
  if (!layer) return nullptr;
  auto* r = static_cast<SfTunnelParamRange*>(pDLinkAddObj(&layer->ranges, before, nullptr));
  // Marks the attribute as not set, which zero would not. Copying into a new range frees the info
  // it holds, so that pointer has to be null in a fresh object.
  if (r) r->attribute = kSfUndefinedD;
  return r;
}

// Inserts behind the ranges with the same start: with starts 0, 100, 100, 200, a new 100 goes in
// front of 200. The negated comparison also sends a chainage that is not a number to the end.
SfTunnelParamRange* pSfTunnelParamRangeAddAt(SfTunnelParamLayer* layer, double chainage) {
  if (!layer) return nullptr;
  SfTunnelParamRange* before = pSfTunnelParamRangeGetFirst(layer);
  while (before && !(before->from > chainage)) before = pSfTunnelParamRangeGetNext(before);
  SfTunnelParamRange* r = pSfTunnelParamRangeNew(layer, before);
  if (r) {
    r->from = chainage;
    // The caller still has to set the end. A range from 100 to 0 fails the containment test of
    // pSfTunnelParamRangeFind for every chainage.
    r->to = 0.0;
  }
  return r;
}

SfTunnelParamRange* pSfTunnelParamRangeFind(const SfTunnelParamLayer* layer, double chainage) {
  for (auto* r = pSfTunnelParamRangeGetFirst(layer); r; r = pSfTunnelParamRangeGetNext(r)) {
    SfTunnelParamRange* next = pSfTunnelParamRangeGetNext(r);
    // A shared boundary belongs to the range that starts there: with 0 to 100 and 100 to 200,
    // chainage 100 gives the second. This must come before the containment test, which would
    // return the first. At 200 no range follows, so the second still matches; in a gap the result
    // is null.
    if (boGeoEqual(chainage, r->to) && next && boGeoEqual(next->from, chainage)) return next;
    if (r->from <= chainage && r->to >= chainage) return r;
  }
  return nullptr;
}

// Copies field by field because assigning the whole struct would overwrite the target's list
// links.
void vSfTunnelParamRangeCopy(SfTunnelParamRange* dst, const SfTunnelParamRange* src) {
  if (!dst || !src || dst == src) return;
  dst->from = src->from;
  dst->to = src->to;
  dst->attribute = src->attribute;
  dst->type = src->type;
  dst->roadPCodes = src->roadPCodes;
  sStrSetAlloc(&dst->name, src->name);
  // Also sets the target's info to null, so a source without a record leaves the target without
  // one. The new record is separate because each range frees its own.
  vSfTunnelParamInfoFree(dst, dst->info);
  if (src->info) {
    dst->info = SfTunnelParamInfoCreate();
    vSfTunnelParamInfoCopy(dst->info, src->info);
  }
}

void vSfTunnelParamRangeDelete(SfTunnelParamLayer* layer, SfTunnelParamRange* range) {
  if (!layer || !range || iSfTunnelParamRangeIndex(layer, range) < 0) return;
  // Name and record are released before the range that points to them goes.
  vStrFree(&range->name);
  vSfTunnelParamInfoFree(range, range->info);
  vDLinkDeleteObj(&layer->ranges, range);
}

int iSfTunnelParamRangeIndex(const SfTunnelParamLayer* layer, const SfTunnelParamRange* range) {
  return layer ? IndexIn(layer->ranges.first, range, pDLinkGetNext) : -1;
}

// The arguments are addresses of range pointers, hence the double indirection. Starts that
// boGeoEqual takes as equal give 0, which leaves their order to the stable sort.
int iSfTunnelParamRangeCmp(const void* a, const void* b) {
  const auto* x = *static_cast<const SfTunnelParamRange* const*>(a);
  const auto* y = *static_cast<const SfTunnelParamRange* const*>(b);
  if (boGeoEqual(x->from, y->from)) return 0;
  return x->from > y->from ? 1 : -1;
}

const char* sSfTunnelParamRangeGetName(const SfTunnelParamRange* range) {
  return range ? sStrOrEmpty(range->name) : "";
}

void vSfTunnelParamRangeSetName(SfTunnelParamRange* range, const char* name) {
  if (range) sStrSetAlloc(&range->name, name);
}

DblRange* pSfTunnelParamRangeGetChains(DblRange* out, const SfTunnelParamRange* range) {
  if (!out) return nullptr;
  *out = range ? DblRange{range->from, range->to} : DblRange{kSfUndefinedD, kSfUndefinedD};
  return out;
}

void vSfTunnelParamRangeSetChains(SfTunnelParamRange* range, const DblRange* chains) {
  if (!range || !chains) return;
  // The bounds are stored as given and the range is not moved; after a changed start,
  // vSfTunnelParamLayerSort restores the order.
  range->from = chains->lo;
  range->to = chains->hi;
}

int iSfTunnelParamRangeGetType(const SfTunnelParamRange* range) { return range ? range->type : 0; }

void vSfTunnelParamRangeSetType(SfTunnelParamRange* range, int type) {
  if (range) range->type = type;
}

double dSfTunnelParamRangeGetAttribute(const SfTunnelParamRange* range) {
  return range ? range->attribute : kSfUndefinedD;
}

void vSfTunnelParamRangeSetAttribute(SfTunnelParamRange* range, double attribute) {
  if (range) range->attribute = attribute;
}

IntRange lSfTunnelParamRangeGetRoadPCodes(const SfTunnelParamRange* range) { return range ? range->roadPCodes : 0; }

void vSfTunnelParamRangeSetRoadPCodes(SfTunnelParamRange* range, IntRange codes) {
  if (range) range->roadPCodes = codes;
}

SfTunnelParamInfo* pSfTunnelParamRangeGetInfo(const SfTunnelParamRange* range) {
  return range ? range->info : nullptr;
}

// The range takes ownership and later releases the record with std::free, so a record must not be
// given to two ranges or freed by the caller as well. Null leaves the range without one.
void vSfTunnelParamRangeSetInfo(SfTunnelParamRange* range, SfTunnelParamInfo* info) {
  if (!range || range->info == info) return;  // the record it holds: freeing it would leave a dangling one
  vSfTunnelParamInfoFree(range, range->info);
  range->info = info;
}

// With a defined start radius the value runs from that radius at the start of the range to
// transRadius at its end, for example from 10 at chainage 100 to 20 at 200. Otherwise transRadius
// holds throughout. A null range has no record and gives 0.
double dSfTunnelParamTransRadiusAt(const SfTunnelParamRange* range, double chainage) {
  const SfTunnelParamInfo* info = pSfTunnelParamRangeGetInfo(range);
  if (!info) return 0.0;
  if (info->startTransRadius > kSfDefinedAbove)
    return dGeoInterpolate(range->from, range->to, info->startTransRadius, info->transRadius, chainage);
  return info->transRadius;
}

// ---- Parameter records ----

namespace {

// The seventeen shape values from WALLRADIUS to TRANSITIONRADIUS.
constexpr double SfTunnelParamInfo::*kShapeValues[] = {
    &SfTunnelParamInfo::wallRadius,      &SfTunnelParamInfo::wallRadiusLeft,  &SfTunnelParamInfo::wallRadiusRight,
    &SfTunnelParamInfo::refTunnelWidth,  &SfTunnelParamInfo::arcCentreHeight, &SfTunnelParamInfo::angleAlpha,
    &SfTunnelParamInfo::angleAlphaLeft,  &SfTunnelParamInfo::angleAlphaRight, &SfTunnelParamInfo::deltaAlpha,
    &SfTunnelParamInfo::deltaAlphaLeft,  &SfTunnelParamInfo::deltaAlphaRight, &SfTunnelParamInfo::angleBeta,
    &SfTunnelParamInfo::deltaBeta,       &SfTunnelParamInfo::wallHeight,      &SfTunnelParamInfo::wallHeightLeft,
    &SfTunnelParamInfo::wallHeightRight, &SfTunnelParamInfo::transRadius,
};

}  // namespace

SfTunnelParamInfo* SfTunnelParamInfoCreate() {
  auto* info = static_cast<SfTunnelParamInfo*>(std::calloc(1, sizeof(SfTunnelParamInfo)));
  if (info) vSfTunnelParamInfoSetDefaults(info, 1);
  return info;
}

// With all equal to 0, the rotation mode, the part codes and the two points keep their values;
// only the shape settings are reset.
void vSfTunnelParamInfoSetDefaults(SfTunnelParamInfo* info, int all) {
  if (!info) return;
  info->curvedWalls = info->flatRoof = info->transCurves = 0;
  // A shape value added to the struct must also be entered in kShapeValues, or a reset would leave
  // its old value standing.
  for (double SfTunnelParamInfo::*v : kShapeValues) info->*v = 0.0;
  // Undefined, not 0, so that dSfTunnelParamTransRadiusAt uses the constant radius until a start
  // radius is set.
  info->startTransRadius = kSfUndefinedD;
  info->primaryAngle = 1;
  if (!all) return;
  info->rotationMode = 0;
  info->rotPCodes = info->leftWallPCodes = info->rightWallPCodes = 0;
  info->neutralPoint = info->baselinePoint = 0;
}

void vSfTunnelParamInfoFree(SfTunnelParamRange* range, SfTunnelParamInfo* info) {
  // Clears the pointer only when the range holds this very record. A null range therefore serves
  // for a loose record, and a null record is accepted by std::free.
  if (range && range->info == info) range->info = nullptr;
  std::free(info);
}

void vSfTunnelParamInfoCopy(SfTunnelParamInfo* dst, const SfTunnelParamInfo* src) {
  if (dst && src && dst != src) *dst = *src;
}

// ---- Profile classes ----

namespace {

// Within a type the rows must ascend by below, as the first match wins, and the last must have
// kAny so that every width finds a class.
struct ProfileClass {
  int type;          // tunnel type number
  double below;      // the class holds widths below this; the last class of a type has infinity
  double refWidth;   // REFERENCETUNNELWIDTH
  double alpha;      // ANGLEALPHA
  double deltaAlpha; // DELTAALPHA
};

constexpr double kAny = std::numeric_limits<double>::infinity();

constexpr ProfileClass kProfileClasses[] = {
    {4, kAny, 4.0, 0.0, 0.0},
    {5, 8.5, 5.5, 0.688924388, 0.040286395},
    {5, 11.5, 8.5, 0.809783573, 0.063806679},
    {5, kAny, 11.5, 1.001203611, 0.063806679},
    {6, 9.5, 7.0, 0.865583011, 0.057619962},
    {6, 12.5, 9.5, 1.009632915, -0.047251875},
    {6, kAny, 12.5, 0.86787729, 0.057619962},
    {9, 9.5, 7.5, 0.865888184, 0.071270474},
    {9, 10.5, 9.5, 1.008429132, -0.112508337},
    {9, 12.5, 10.5, 0.895920795, -0.014009781},
    {9, 13.0, 12.5, 0.867901233, -0.011105023},
    {9, 13.5, 13.0, 0.862348722, -0.08367847},
    {9, 14.0, 13.5, 0.820509487, 0.075240488},
    {9, kAny, 14.0, 0.858129731, 0.075240488},
};

}  // namespace

// Takes the first row of the type whose limit lies above width. For type 5, width 8.5 is not below
// 8.5, so the second row applies and gives reference width 8.5 and alpha 0.809783573; width 12
// reaches the third. A type without rows, such as 7, gives three zeros.
int iSfTunnelParamClassValues(int type, double width, double* outRefWidth, double* outAlpha, double* outDeltaAlpha) {
  double refWidth = 0.0, alpha = 0.0, deltaAlpha = 0.0;
  for (const ProfileClass& c : kProfileClasses) {
    if (c.type != type) continue;
    // A width that is not a number passes every class up to the last of its type.
    if (c.below != kAny && !(width < c.below)) continue;
    refWidth = c.refWidth;
    alpha = c.alpha;
    deltaAlpha = c.deltaAlpha;
    break;
  }
  if (outRefWidth) *outRefWidth = refWidth;
  if (outAlpha) *outAlpha = alpha;
  if (outDeltaAlpha) *outDeltaAlpha = deltaAlpha;
  // The result is 1 for an unknown type too; a reference width of 0 tells that no class was found.
  return 1;
}
