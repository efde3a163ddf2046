// Tunnel data: stations, rotations, packages with their standards, surfaces and profile points, and the
// profile point interpolated between stations.
#include "design/tunneldata.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "design/tableshape.h"
#include "design/tunnelparam.h"
#include "foundation/interpolate.h"
#include "foundation/str.h"
#include "roaddb/layernames.h"
#include "roaddb/sfdb.h"

namespace {

constexpr double kStationTol = 0.0005;  // station and rotation lookups by chainage
constexpr double kEndAllowance = 0.001; // past the last station

// A value at or below kSfDefinedAbove counts as undefined. Chainages, coordinates and radii all go
// through this test before they are compared or blended, so an undefined marker does not enter the
// arithmetic.
bool Defined(double v) { return v > kSfDefinedAbove; }

// The lists hand out untyped pointers, so the caller names the record type. The type must match
// the list, since nothing checks it.
template <class R>
R* First(const DLinkList* list) {
  return static_cast<R*>(list->first);
}
template <class R>
R* Next(const R* r) {
  return static_cast<R*>(pDLinkGetNext(r));
}

// Takes the next function as an argument so that it serves both the singly and the doubly linked
// lists. Objects are matched by address, not by content. The delete functions use it as a
// membership test: null or an object of another list gives -1.
int IndexIn(const void* first, const void* obj, void* (*next)(const void*)) {
  if (!obj) return -1;
  int i = 0;
  for (const void* o = first; o; o = next(o), ++i)
    if (o == obj) return i;
  return -1;
}

// Stable sort of a doubly linked list: the singly linked merge sort over the next links, then the prev
// links and the last object rebuilt.
void SortStable(DLinkList* list, LinkCompare greater) {
  // The temporary chain shares the records with the list, so no record is copied or moved in
  // memory and pointers to them stay valid. Only the links change.
  SLinkList chain{list->first, list->last, list->objSize, nullptr};
  vSfTableSortStable(&chain, greater);
  // After the sort the prev links still describe the old order. This walk sets each from the
  // record visited before it and ends with prev on the last record, or null for an empty list,
  // which then becomes list->last.
  void* prev = nullptr;
  for (void* o = chain.first; o; o = pDLinkGetNext(o)) {
    static_cast<DLinkNode*>(o)->prev = prev;
    prev = o;
  }
  list->first = chain.first;
  list->last = prev;
}

// Bubble sort by chainage: a pair is exchanged only when both chainages are defined and the first is
// greater, so records with undefined chainages never move past their neighbours.
template <class R>
void BubbleSortByChainage(DLinkList* list) {
  const int n = iDLinkCount(list);
  // Each pass carries the greatest remaining chainage to the end, so later passes stop one pair
  // earlier. 30, 10, 20 becomes 10, 20, 30 in the first pass, and the second finds nothing to
  // exchange and ends the sort. 30, undefined, 10 stays as it is, because neither pair can be
  // compared.
  for (int pass = 0; pass < n - 1; ++pass) {
    bool exchanged = false;
    R* a = First<R>(list);
    for (int j = 0; j < n - 1 - pass && a; ++j) {
      R* b = Next(a);
      if (!b) break;
      if (Defined(a->chainage) && Defined(b->chainage) && a->chainage > b->chainage) {
        // When b is the last record, Next(b) is null, which stands for the end of the list. The
        // variable a stays on the moved record, so it can travel further in the same pass.
        vDLinkMoveObj(list, a, Next(b));  // a goes behind b and meets its new successor next
        exchanged = true;
      } else {
        a = b;
      }
    }
    if (!exchanged) break;
  }
}

// A new record at chainage, in front of the first record with a strictly greater chainage.
template <class R>
R* AddAtChainage(DLinkList* list, double chainage) {
  // The list must already be in chainage order for the place to be right. Records with an equal
  // chainage are passed, so adding 20 to 10, 20, 30 puts the new one between 20 and 30. Undefined
  // chainages are not greater than a defined one and are passed too.
  R* before = First<R>(list);
  while (before && !(before->chainage > chainage)) before = Next(before);
  R* r = static_cast<R*>(pDLinkAddObj(list, before, nullptr));
  if (r) r->chainage = chainage;
  return r;
}

// The first record with a defined chainage less than 0.0005 from chainage.
template <class R>
R* FindChainage(const DLinkList* list, double chainage) {
  // This returns the first match in list order, not the nearest: with stations at 100 and
  // 100.0004, a lookup of 100.0004 gives the one at 100.
  for (R* r = First<R>(list); r; r = Next(r))
    if (Defined(r->chainage) && std::fabs(r->chainage - chainage) < kStationTol) return r;
  return nullptr;
}

// The record that ends the interval holding chainage (see pSfTunnelSectFindAtOrAfter).
template <class R>
R* FindAtOrAfter(const DLinkList* list, double chainage, double endAllowance) {
  R* first = First<R>(list);
  if (!first) return nullptr;
  // A chainage before the first record gets the first record, however far away it is.
  if (Defined(first->chainage) && first->chainage >= chainage) return first;
  // A lone record covers only chainages up to its own. The end allowance below is not reached for
  // it.
  if (!Next(first)) return nullptr;
  // Both ends of an interval count, and the earlier interval wins. With 10, 20, 30, chainage 15
  // gives 20 and chainage 20 also gives 20, not 30. An interval with an undefined end matches
  // nothing.
  R* a = first;
  for (R* b = Next(a); b; a = b, b = Next(b))
    if (Defined(a->chainage) && Defined(b->chainage) && a->chainage <= chainage && chainage <= b->chainage) return b;
  // Here a is the last record. A chainage slightly past it still belongs to it: with a last
  // station at 30 and an allowance of 0.001, 30.0005 gives 30 and 30.002 gives null. A negative
  // allowance switches this off. With 10, undefined, 30, chainage 20 matches no interval and
  // reaches 30 through this line.
  if (endAllowance >= 0.0 && Defined(a->chainage) && chainage <= a->chainage + endAllowance) return a;
  return nullptr;
}

// Takes the first point until none is left. The surface's layer, clip layer, rotation method and
// start stay, and a null surface ends the loop at once.
void DeletePoints(SfTunnelSurface* s) {
  while (SfTunnelPoint* pt = pSfTunnelPtGetFirst(s)) vSfTunnelPtDelete(s, pt);
}

// The point list must be set up before the first point is added, because it carries the record
// size. Both ways of making a surface, in a package or on its own, go through here.
void InitSurface(SfTunnelSurface* s) { vDLinkInit(&s->points, sizeof(SfTunnelPoint), nullptr); }

// Surface copy without the point deletion, for a freshly made target.
void CopySurfaceInto(SfTunnelSurface* dst, const SfTunnelSurface* src) {
  // Points are appended, which keeps the source's order. The target must have no points yet, or
  // the two profiles would be mixed.
  for (SfTunnelPoint* pt = pSfTunnelPtGetFirst(src); pt; pt = pSfTunnelPtGetNext(pt))
    vSfTunnelPtCopy(pSfTunnelPtNew(dst, nullptr), pt);
  dst->layer = src->layer;
  dst->clipLayer = src->clipLayer;
  dst->rotationMethod = src->rotationMethod;
  dst->start = src->start;
}

// The package that a station names, and its surface of layer.
const SfTunnelSurface* StationSurface(const SfTunnelData* td, const SfTunnelSection* s, SfLayerId layer) {
  // A missing station, package or surface all come out as null, so callers need a single test.
  return s ? pSfTunnelSurfFind(pSfTunnelPkgFind(td, s->name), layer) : nullptr;
}

// Walks from start in the given direction to the first station whose package has a surface of layer; a
// station whose package is missing ends the walk.
SfTunnelSection* WalkToSurface(const SfTunnelData* td, SfTunnelSection* start, SfLayerId layer, bool forward) {
  // The two kinds of gap differ. With stations 10, 20, 30 and the layer at 10 and 30, a walk
  // forward from 20 reaches 30 when the package of 20 merely lacks the layer, but gives null when
  // 20 has no package at all. A profile is thus not carried across a station without a package.
  for (SfTunnelSection* s = start; s; s = forward ? pSfTunnelSectGetNext(s) : pSfTunnelSectGetPrev(s)) {
    const SfTunnelPackage* p = pSfTunnelPkgFind(td, s->name);
    if (!p) return nullptr;
    if (pSfTunnelSurfFind(p, layer)) return s;
  }
  return nullptr;
}

// A radius of zero means a straight element, so this test comes before each division by a radius
// or a curvature.
bool IsZero(double v) { return boGeoEqual(v, 0.0); }

}  // namespace

// Lets the generic part handling create, free and copy tunnel data. The number given to create and
// the database given to copy are not used, since tunnel data is complete in itself.
SfPartHooks<SfTunnelData> SfTunnelDataPartHooks() {
  return {
      .create = [](int) { return SfTunnelDataCreate(); },
      .free = vSfTunnelDataFree,
      .copy = [](SfTunnelData* dst, const SfTunnelData* src, SfDb*) { vSfTunnelDataCopy(dst, src); },
  };
}

// ---- The object ----

SfTunnelData* SfTunnelDataCreate() {
  // The memory comes from calloc and goes back through std::free in vSfTunnelDataFree, so the
  // object must not be made or destroyed with new and delete. The zeroed block still needs the
  // list set-up, which gives each list its record size.
  auto* td = static_cast<SfTunnelData*>(std::calloc(1, sizeof(SfTunnelData)));
  if (!td) return nullptr;
  vDLinkInit(&td->sections, sizeof(SfTunnelSection), nullptr);
  vDLinkInit(&td->rotations, sizeof(SfTunnelRotation), nullptr);
  vSLinkInit(&td->packages, sizeof(SfTunnelPackage), nullptr);
  vSfTunnelDataSetDefaults(td);
  return td;
}

// Also restores these values when an object is cleared. It leaves stations, rotations and packages
// alone.
void vSfTunnelDataSetDefaults(SfTunnelData* td) {
  if (!td) return;
  td->roadBedLayerNo = -2;
  td->interpolMethod = 1;
}

// Leaves an empty object with default settings that can be filled again. Records go one by one
// through their own delete functions because names, standards and points are separate allocations.
// Deleting the first record each time keeps the membership search to a single step.
void vSfTunnelDataClear(SfTunnelData* td) {
  if (!td) return;
  while (SfTunnelSection* s = pSfTunnelSectGetFirst(td)) vSfTunnelSectDelete(td, s);
  while (SfTunnelRotation* r = pSfTunnelRotGetFirst(td)) vSfTunnelRotDelete(td, r);
  while (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td)) vSfTunnelPkgDelete(td, p);
  vDLinkInit(&td->sections, sizeof(SfTunnelSection), nullptr);
  vDLinkInit(&td->rotations, sizeof(SfTunnelRotation), nullptr);
  vSLinkInit(&td->packages, sizeof(SfTunnelPackage), nullptr);
  vSfTunnelDataSetDefaults(td);
}

// Sets the caller's pointer to null, so a second call does nothing. Other copies of the pointer
// become invalid.
void vSfTunnelDataFree(SfTunnelData** td) {
  if (!td || !*td) return;
  vSfTunnelDataClear(*td);
  std::free(*td);
  *td = nullptr;
}

// The test for dst == src is essential: clearing the target would otherwise destroy the source
// before it is read. Everything the target held before is lost.
void vSfTunnelDataCopy(SfTunnelData* dst, const SfTunnelData* src) {
  if (!dst || !src || dst == src) return;
  vSfTunnelDataClear(dst);
  // A null position appends, so stations, rotations and packages keep the source's order, sorted
  // or not.
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(src); s; s = pSfTunnelSectGetNext(s))
    vSfTunnelSectCopy(pSfTunnelSectNew(dst, nullptr), s);
  for (SfTunnelRotation* r = pSfTunnelRotGetFirst(src); r; r = pSfTunnelRotGetNext(r))
    vSfTunnelRotCopy(pSfTunnelRotNew(dst, nullptr), r);
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(src); p; p = pSfTunnelPkgGetNext(p))
    vSfTunnelPkgCopy(pSfTunnelPkgNew(dst), p);
  dst->roadBedLayerNo = src->roadBedLayerNo;
  dst->interpolMethod = src->interpolMethod;
}

// Packages keep their own order, since stations refer to them by name. Only the surfaces inside
// each package and the points inside each surface are sorted.
void vSfTunnelDataSort(SfTunnelData* td) {
  vSfTunnelSectSort(td);
  vSfTunnelRotSort(td);
  vSfTunnelPkgSortAll(td);
}

int iSfTunnelDataGetRoadBedLayerNo(const SfTunnelData* td) { return td ? td->roadBedLayerNo : -2; }
void vSfTunnelDataSetRoadBedLayerNo(SfTunnelData* td, int number) {
  if (td) td->roadBedLayerNo = number;
}
// For a null object this gives 0, not the default 1 that a new object holds.
int iSfTunnelDataGetInterpolMethod(const SfTunnelData* td) { return td ? td->interpolMethod : 0; }
void vSfTunnelDataSetInterpolMethod(SfTunnelData* td, int method) {
  if (td) td->interpolMethod = method;
}

// ---- Stations ----

SfTunnelSection* pSfTunnelSectGetFirst(const SfTunnelData* td) {
  return td ? First<SfTunnelSection>(&td->sections) : nullptr;
}
SfTunnelSection* pSfTunnelSectGetLast(const SfTunnelData* td) {
  return td ? static_cast<SfTunnelSection*>(td->sections.last) : nullptr;
}
SfTunnelSection* pSfTunnelSectGetNext(const SfTunnelSection* s) { return Next(s); }
SfTunnelSection* pSfTunnelSectGetPrev(const SfTunnelSection* s) {
  return static_cast<SfTunnelSection*>(pDLinkGetPrev(s));
}

// Does not look at chainages. A null position appends, and the caller either picks the right place
// or sorts afterwards, because the interval lookups compare neighbours in list order.
SfTunnelSection* pSfTunnelSectNew(SfTunnelData* td, SfTunnelSection* before) {
  return td ? static_cast<SfTunnelSection*>(pDLinkAddObj(&td->sections, before, nullptr)) : nullptr;
}

// Adds a record even when a station with this chainage exists. To avoid a double, call
// pSfTunnelSectFind first.
SfTunnelSection* pSfTunnelSectAddAt(SfTunnelData* td, double chainage) {
  return td ? AddAtChainage<SfTunnelSection>(&td->sections, chainage) : nullptr;
}

void vSfTunnelSectSort(SfTunnelData* td) {
  if (td) BubbleSortByChainage<SfTunnelSection>(&td->sections);
}

SfTunnelSection* pSfTunnelSectFind(const SfTunnelData* td, double chainage) {
  return td ? FindChainage<SfTunnelSection>(&td->sections, chainage) : nullptr;
}

SfTunnelSection* pSfTunnelSectFindAtOrAfter(const SfTunnelData* td, double chainage) {
  return td ? FindAtOrAfter<SfTunnelSection>(&td->sections, chainage, kEndAllowance) : nullptr;
}

// Starts at the station that ends the interval, or at the station itself when the chainage hits
// one. With 10, 20, 30, chainage 15 starts the walk at 20.
SfTunnelSection* pSfTunnelSectFindNextWithSurf(const SfTunnelData* td, double chainage, SfLayerId layer) {
  return WalkToSurface(td, pSfTunnelSectFindAtOrAfter(td, chainage), layer, true);
}

SfTunnelSection* pSfTunnelSectFindPrevWithSurf(const SfTunnelData* td, double chainage, SfLayerId layer) {
  SfTunnelSection* start = pSfTunnelSectFindAtOrAfter(td, chainage);
  // The lookup gives the station at or after the chainage, so a step back is needed unless the
  // chainage is that station's own. Chainage 15 between 10 and 20 starts at 10, and chainage 20
  // starts at 20. In front of the first station the step leads to null and the walk finds nothing.
  if (start && !boGeoEqual(chainage, start->chainage)) start = pSfTunnelSectGetPrev(start);
  return WalkToSurface(td, start, layer, false);
}

// Several stations can name the same package, and this gives the first of them in list order. An
// empty name is not looked up.
SfTunnelSection* pSfTunnelSectFindByName(const SfTunnelData* td, const char* name) {
  if (!name || !*name) return nullptr;
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
    if (s->name && std::strcmp(s->name, name) == 0) return s;
  return nullptr;
}

// Copies the content only. The target keeps its place in its list and gets its own copy of the
// name, so both stations can be deleted independently.
void vSfTunnelSectCopy(SfTunnelSection* dst, const SfTunnelSection* src) {
  if (!dst || !src || dst == src) return;
  dst->chainage = src->chainage;
  sStrSetAlloc(&dst->name, src->name);
}

// The membership test comes before anything is freed, so null or a station of another object is
// ignored. The package it names stays, as other stations may use it.
void vSfTunnelSectDelete(SfTunnelData* td, SfTunnelSection* s) {
  if (!td || iSfTunnelSectIndex(td, s) < 0) return;
  vStrFree(&s->name);
  vDLinkDeleteObj(&td->sections, s);
}

double dSfTunnelSectGetChain(const SfTunnelSection* s) { return s ? s->chainage : kSfUndefinedD; }
void vSfTunnelSectSetChain(SfTunnelSection* s, double chainage) {
  if (s) s->chainage = chainage;
}
const char* sSfTunnelSectGetName(const SfTunnelSection* s) { return s ? sStrOrEmpty(s->name) : ""; }
void vSfTunnelSectSetName(SfTunnelSection* s, const char* name) {
  if (s) sStrSetAlloc(&s->name, name);
}

// Changes the references in the stations only. The package itself is renamed with
// vSfTunnelPkgSetName, and both must be done for the stations to find it again.
void vSfTunnelSectRenamePkg(SfTunnelData* td, const char* oldName, const char* newName) {
  if (!oldName) return;
  for (SfTunnelSection* s = pSfTunnelSectGetFirst(td); s; s = pSfTunnelSectGetNext(s))
    if (std::strcmp(sStrOrEmpty(s->name), oldName) == 0) sStrSetAlloc(&s->name, newName);
}

int iSfTunnelSectCount(const SfTunnelData* td) { return td ? iDLinkCount(&td->sections) : 0; }
int iSfTunnelSectIndex(const SfTunnelData* td, const SfTunnelSection* s) {
  return td ? IndexIn(td->sections.first, s, pDLinkGetNext) : -1;
}

// ---- Rotations ----

SfTunnelRotation* pSfTunnelRotGetFirst(const SfTunnelData* td) {
  return td ? First<SfTunnelRotation>(&td->rotations) : nullptr;
}
SfTunnelRotation* pSfTunnelRotGetLast(const SfTunnelData* td) {
  return td ? static_cast<SfTunnelRotation*>(td->rotations.last) : nullptr;
}
SfTunnelRotation* pSfTunnelRotGetNext(const SfTunnelRotation* r) { return Next(r); }
SfTunnelRotation* pSfTunnelRotGetPrev(const SfTunnelRotation* r) {
  return static_cast<SfTunnelRotation*>(pDLinkGetPrev(r));
}

// The part code starts as undefined, so a new rotation cannot pass for one of part code 0 before
// the caller sets it.
SfTunnelRotation* pSfTunnelRotNew(SfTunnelData* td, SfTunnelRotation* before) {
  if (!td) return nullptr;
  auto* r = static_cast<SfTunnelRotation*>(pDLinkAddObj(&td->rotations, before, nullptr));
  if (r) r->code = kSfUndefined;
  return r;
}

SfTunnelRotation* pSfTunnelRotAddAt(SfTunnelData* td, double chainage) {
  if (!td) return nullptr;
  SfTunnelRotation* r = AddAtChainage<SfTunnelRotation>(&td->rotations, chainage);
  if (r) r->code = kSfUndefined;
  return r;
}

void vSfTunnelRotSort(SfTunnelData* td) {
  if (td) BubbleSortByChainage<SfTunnelRotation>(&td->rotations);
}

SfTunnelRotation* pSfTunnelRotFind(const SfTunnelData* td, double chainage) {
  return td ? FindChainage<SfTunnelRotation>(&td->rotations, chainage) : nullptr;
}

// Rotations get no end allowance: the -1.0 switches it off, so a chainage even slightly past the
// last rotation gives null, while stations accept up to 0.001.
SfTunnelRotation* pSfTunnelRotFindAtOrAfter(const SfTunnelData* td, double chainage) {
  return td ? FindAtOrAfter<SfTunnelRotation>(&td->rotations, chainage, -1.0) : nullptr;
}

void vSfTunnelRotCopy(SfTunnelRotation* dst, const SfTunnelRotation* src) {
  if (!dst || !src) return;
  dst->chainage = src->chainage;
  dst->code = src->code;
  dst->value = src->value;
}

// The rotation must belong to td, as the list is not searched for it first. It owns no further
// memory, so nothing else has to be freed.
void vSfTunnelRotDelete(SfTunnelData* td, SfTunnelRotation* r) {
  if (td) vDLinkDeleteObj(&td->rotations, r);
}

double dSfTunnelRotGetChain(const SfTunnelRotation* r) { return r ? r->chainage : kSfUndefinedD; }
void vSfTunnelRotSetChain(SfTunnelRotation* r, double chainage) {
  if (r) r->chainage = chainage;
}
int iSfTunnelRotGetPCode(const SfTunnelRotation* r) { return r ? r->code : kSfUndefined; }
void vSfTunnelRotSetPCode(SfTunnelRotation* r, int code) {
  if (r) r->code = code;
}
double dSfTunnelRotGetValue(const SfTunnelRotation* r) { return r ? r->value : 0.0; }
void vSfTunnelRotSetValue(SfTunnelRotation* r, double value) {
  if (r) r->value = value;
}
int iSfTunnelRotCount(const SfTunnelData* td) { return td ? iDLinkCount(&td->rotations) : 0; }
int iSfTunnelRotIndex(const SfTunnelData* td, const SfTunnelRotation* r) {
  return td ? IndexIn(td->rotations.first, r, pDLinkGetNext) : -1;
}

// ---- Packages ----

SfTunnelPackage* pSfTunnelPkgGetFirst(const SfTunnelData* td) {
  return td ? static_cast<SfTunnelPackage*>(td->packages.first) : nullptr;
}
SfTunnelPackage* pSfTunnelPkgGetNext(const SfTunnelPackage* p) {
  return static_cast<SfTunnelPackage*>(pSLinkGetNext(p));
}

SfTunnelPackage* pSfTunnelPkgNew(SfTunnelData* td) {
  if (!td) return nullptr;
  // The standard is made before the package is linked in, so a failed allocation leaves no package
  // without one in the list. If adding the package fails, the standard is given back.
  SfTunnelStd* standard = SfTunnelStdCreate();
  if (!standard) return nullptr;
  auto* p = static_cast<SfTunnelPackage*>(pSLinkAddObj(&td->packages, nullptr, nullptr));
  if (!p) {
    vSfTunnelStdFree(standard);
    return nullptr;
  }
  vSLinkInit(&p->surfaces, sizeof(SfTunnelSurface), nullptr);
  p->standard = standard;
  return p;
}

// Does not check whether the name is taken. With two packages of one name, lookups by name find
// the earlier one.
SfTunnelPackage* pSfTunnelPkgNewNamed(SfTunnelData* td, const char* name) {
  SfTunnelPackage* p = pSfTunnelPkgNew(td);
  if (p) sStrSetAlloc(&p->name, name);
  return p;
}

SfTunnelPackage* pSfTunnelPkgFind(const SfTunnelData* td, const char* name) {
  if (!name || !*name) return nullptr;
  return pSfTunnelPkgFindOther(td, name, nullptr);
}

// The exception lets a caller ask whether a name is used by a package other than the one at hand.
// Null excludes nothing, which is how pSfTunnelPkgFind uses it. Packages without a name are passed
// over.
SfTunnelPackage* pSfTunnelPkgFindOther(const SfTunnelData* td, const char* name, const SfTunnelPackage* except) {
  if (!name) return nullptr;
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    if (p != except && p->name && std::strcmp(p->name, name) == 0) return p;
  return nullptr;
}

// Names take no part in the comparison. pkg itself is not excluded, so a package that belongs to
// td can find itself.
SfTunnelPackage* pSfTunnelPkgFindEqual(const SfTunnelData* td, const SfTunnelPackage* pkg, double tol) {
  if (!pkg) return nullptr;
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    if (boSfTunnelPkgEqual(pkg, p, tol)) return p;
  return nullptr;
}

void vSfTunnelPkgCopy(SfTunnelPackage* dst, const SfTunnelPackage* src) {
  if (!dst || !src || dst == src) return;
  // Clearing also frees the target's old name and empties its standard, so those are filled again
  // after the surfaces. The target's standard object is reused and its address stays valid.
  vSfTunnelPkgClear(dst);
  for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(src); s; s = pSfTunnelSurfGetNext(s))
    if (SfTunnelSurface* copy = pSfTunnelSurfNew(dst, nullptr)) CopySurfaceInto(copy, s);
  if (!dst->standard) dst->standard = SfTunnelStdCreate();
  if (src->standard)
    vSfTunnelStdCopy(dst->standard, src->standard);
  else
    vSfTunnelStdClear(dst->standard);
  sStrSetAlloc(&dst->name, src->name);
}

// Empties the standard but keeps the object, so the cleared package can be filled again and still
// has a standard. Only vSfTunnelPkgDelete takes the standard away.
void vSfTunnelPkgClear(SfTunnelPackage* p) {
  if (!p) return;
  while (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p)) vSfTunnelSurfDelete(p, s);
  vStrFree(&p->name);
  vSfTunnelStdClear(p->standard);
  vSLinkInit(&p->surfaces, sizeof(SfTunnelSurface), nullptr);
}

// The content is freed while the record is still linked, because the record itself goes last.
// Stations that name the package are not changed and then count as having no package.
void vSfTunnelPkgDelete(SfTunnelData* td, SfTunnelPackage* p) {
  if (!td || iSfTunnelPkgIndex(td, p) < 0) return;
  vSfTunnelPkgClear(p);
  vSfTunnelPkgFreeStd(p, p->standard);
  vSLinkDeleteObj(&td->packages, p);
}

SfTunnelStd* pSfTunnelPkgGetStd(const SfTunnelPackage* p) { return p ? p->standard : nullptr; }

// The package takes over std and later frees it, so std must come from SfTunnelStdCreate and must
// not be held by another package. The old standard is freed, and pointers to it become invalid.
void vSfTunnelPkgSetStd(SfTunnelPackage* p, SfTunnelStd* std) {
  if (!p || p->standard == std) return;  // the standard it holds: freeing it would leave a dangling one
  if (!std) {
    // A package always has a standard: keep an empty one.
    if (!p->standard) p->standard = SfTunnelStdCreate();
    vSfTunnelStdClear(p->standard);
    return;
  }
  vSfTunnelStdFree(p->standard);
  p->standard = std;
}

const char* sSfTunnelPkgGetName(const SfTunnelPackage* p) { return p ? sStrOrEmpty(p->name) : ""; }
void vSfTunnelPkgSetName(SfTunnelPackage* p, const char* name) {
  if (p) sStrSetAlloc(&p->name, name);
}

int iSfTunnelPkgIndex(const SfTunnelData* td, const SfTunnelPackage* p) {
  return td ? IndexIn(td->packages.first, p, pSLinkGetNext) : -1;
}

// Sorts within each package and leaves the order of the packages as it is.
void vSfTunnelPkgSortAll(SfTunnelData* td) {
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p)) vSfTunnelPkgSortSurfaces(p);
}

bool boSfTunnelPkgGetExtent(const SfTunnelPackage* p, GeoBox2d* box) {
  if (!box) return false;
  pGeoBox2dInit(box);
  bool any = false;
  for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s)) {
    GeoBox2d own;
    // A surface without points has no extent and must not widen the box. The first real extent
    // replaces the initial box instead of being joined to it, so the initial values do not leak
    // into the result.
    if (!boSfTunnelSurfGetExtent(s, &own)) continue;
    if (any)
      vGeoBox2dAddBox(box, &own);
    else
      *box = own;
    any = true;
  }
  return any;
}

// Surfaces are compared by position, so the same surfaces in another order make the packages
// unequal; sort both first if their order may differ. Names are ignored, which allows packages
// made at different stations to be recognised as duplicates. A missing standard on either side
// makes them unequal.
bool boSfTunnelPkgEqual(const SfTunnelPackage* a, const SfTunnelPackage* b, double tol) {
  if (!a || !b || !boSfTunnelStdEqual(a->standard, b->standard)) return false;
  if (iSfTunnelSurfCount(a) != iSfTunnelSurfCount(b)) return false;
  for (SfTunnelSurface *s = pSfTunnelSurfGetFirst(a), *t = pSfTunnelSurfGetFirst(b); s && t;
       s = pSfTunnelSurfGetNext(s), t = pSfTunnelSurfGetNext(t))
    if (!boSfTunnelSurfEqual(s, t, tol)) return false;
  return true;
}

// ---- Standards ----

SfTunnelStd* SfTunnelStdCreate() { return static_cast<SfTunnelStd*>(std::calloc(1, sizeof(SfTunnelStd))); }

void vSfTunnelStdFree(SfTunnelStd* std) {
  if (!std) return;
  vStrFree(&std->descr);
  std::free(std);
}

// Drops the package's pointer first when it holds this very standard, so no dangling pointer
// remains. A standard that the package does not hold is freed all the same.
void vSfTunnelPkgFreeStd(SfTunnelPackage* p, SfTunnelStd* std) {
  if (p && p->standard == std) p->standard = nullptr;
  vSfTunnelStdFree(std);
}

void vSfTunnelStdClear(SfTunnelStd* std) {
  if (!std) return;
  // The description is a separate allocation and must go before the reset overwrites its pointer.
  vStrFree(&std->descr);
  *std = SfTunnelStd{};
}

void vSfTunnelStdCopy(SfTunnelStd* dst, const SfTunnelStd* src) {
  if (!dst || !src || dst == src) return;
  // The structure assignment also copies the source's description pointer. The target's own copy
  // is therefore made first, kept in a local variable and put back afterwards. Without this, both
  // standards would own one string and free it twice.
  char* descr = dst->descr;
  sStrSetAlloc(&descr, src->descr);
  *dst = *src;
  dst->descr = descr;
}

bool boSfTunnelStdEqual(const SfTunnelStd* a, const SfTunnelStd* b) {
  if (!a || !b) return false;
  // A new dimension in SfTunnelStd has to be added to this table, or standards that differ only in
  // it count as equal and their packages can be merged. The values use the fixed tolerance of
  // boGeoEqual, not the caller's tol.
  constexpr double SfTunnelStd::*kValues[] = {&SfTunnelStd::totalWidth,     &SfTunnelStd::laneWidth,
                                              &SfTunnelStd::centreDistHR,   &SfTunnelStd::centreHeightWR,
                                              &SfTunnelStd::wallRadius,     &SfTunnelStd::centreHeightHR,
                                              &SfTunnelStd::hangRadius};
  for (double SfTunnelStd::*v : kValues)
    if (!boGeoEqual(a->*v, b->*v)) return false;
  if (a->verticalLeft != b->verticalLeft || a->verticalRight != b->verticalRight) return false;
  // A missing description equals only another missing one.
  if (!a->descr || !b->descr) return !a->descr && !b->descr;
  return std::strcmp(a->descr, b->descr) == 0;
}

const char* sSfTunnelStdGetDescr(const SfTunnelStd* std) { return std ? sStrOrEmpty(std->descr) : ""; }
void vSfTunnelStdSetDescr(SfTunnelStd* std, const char* descr) {
  if (std) sStrSetAlloc(&std->descr, descr);
}

// ---- Surfaces ----

SfTunnelSurface* pSfTunnelSurfGetFirst(const SfTunnelPackage* p) {
  return p ? static_cast<SfTunnelSurface*>(p->surfaces.first) : nullptr;
}
SfTunnelSurface* pSfTunnelSurfGetNext(const SfTunnelSurface* s) {
  return static_cast<SfTunnelSurface*>(pSLinkGetNext(s));
}

// Gives a surface with an empty point list, and the caller sets the layer. The position is the
// caller's choice, and null appends.
SfTunnelSurface* pSfTunnelSurfNew(SfTunnelPackage* p, SfTunnelSurface* before) {
  if (!p) return nullptr;
  auto* s = static_cast<SfTunnelSurface*>(pSLinkAddObj(&p->surfaces, before, nullptr));
  if (s) InitSurface(s);
  return s;
}

// Keeps the surfaces in ascending order of layer number, behind those with an equal number: 3
// added to 1, 3, 5 goes in front of 5. An existing surface of the layer is not reused, and
// pSfTunnelSurfFind then returns the earlier one.
SfTunnelSurface* pSfTunnelSurfAdd(SfTunnelPackage* p, SfLayerId layer) {
  if (!p) return nullptr;
  const int number = iSfLayerIdGetNumber(layer);
  SfTunnelSurface* before = pSfTunnelSurfGetFirst(p);
  while (before && iSfLayerIdGetNumber(before->layer) <= number) before = pSfTunnelSurfGetNext(before);
  SfTunnelSurface* s = pSfTunnelSurfNew(p, before);
  if (s) s->layer = layer;
  return s;
}

// Makes a surface that belongs to no package. It must be released with vSfTunnelSurfFree, whereas
// a surface in a package goes through vSfTunnelSurfDelete, which also unlinks it.
SfTunnelSurface* SfTunnelSurfCreate() {
  auto* s = static_cast<SfTunnelSurface*>(std::calloc(1, sizeof(SfTunnelSurface)));
  if (s) InitSurface(s);
  return s;
}

void vSfTunnelSurfFree(SfTunnelSurface* s) {
  if (!s) return;
  DeletePoints(s);
  std::free(s);
}

// The target keeps its place in its package. Copying a surface onto itself has to be caught, since
// its points would be deleted before they are read.
void vSfTunnelSurfCopy(SfTunnelSurface* dst, const SfTunnelSurface* src) {
  if (!dst || !src || dst == src) return;
  DeletePoints(dst);
  CopySurfaceInto(dst, src);
}

// A null surface or one of another package is ignored, so the result of a failed search can be
// passed in directly.
void vSfTunnelSurfDelete(SfTunnelPackage* p, SfTunnelSurface* s) {
  if (!p || iSfTunnelSurfIndex(p, s) < 0) return;
  DeletePoints(s);
  vSLinkDeleteObj(&p->surfaces, s);
}

// Removes the profile only. Layer, clip layer, rotation method and start stay.
void vSfTunnelSurfClear(SfTunnelSurface* s) {
  if (s) DeletePoints(s);
}

SfTunnelSurface* pSfTunnelSurfFind(const SfTunnelPackage* p, SfLayerId layer) {
  for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s))
    if (boSfLayerIdEqual(s->layer, layer)) return s;
  return nullptr;
}

SfLayerId lSfTunnelSurfGetLayerId(const SfTunnelSurface* s) { return s ? s->layer : 0; }
void vSfTunnelSurfSetLayerId(SfTunnelSurface* s, SfLayerId layer) {
  if (s) s->layer = layer;
}
SfLayerId lSfTunnelSurfGetClipLayer(const SfTunnelSurface* s) { return s ? s->clipLayer : 0; }
void vSfTunnelSurfSetClipLayer(SfTunnelSurface* s, SfLayerId layer) {
  if (s) s->clipLayer = layer;
}
int iSfTunnelSurfGetRotMethod(const SfTunnelSurface* s) { return s ? s->rotationMethod : 0; }
void vSfTunnelSurfSetRotMethod(SfTunnelSurface* s, int method) {
  if (s) s->rotationMethod = method;
}

// Returns out in either case and leaves it unchanged for a null surface, so the caller should give
// it a value beforehand.
SfSurfStart* pSfTunnelSurfGetStart(SfSurfStart* out, const SfTunnelSurface* s) {
  if (out && s) *out = s->start;
  return out;
}
// Points into the surface, so writing through it changes the surface, and it is valid only as long
// as the surface exists.
SfSurfStart* pSfTunnelSurfStartRef(SfTunnelSurface* s) { return s ? &s->start : nullptr; }
void vSfTunnelSurfSetStart(SfTunnelSurface* s, const SfSurfStart* start) {
  if (s && start) s->start = *start;
}

// The sort passes the addresses of record pointers, hence the double indirection. Comparing
// instead of subtracting avoids overflow with numbers far apart.
int iSfTunnelSurfCmpLayerNo(const void* a, const void* b) {
  const int x = iSfLayerIdGetNumber((*static_cast<const SfTunnelSurface* const*>(a))->layer);
  const int y = iSfLayerIdGetNumber((*static_cast<const SfTunnelSurface* const*>(b))->layer);
  return x > y ? 1 : (x == y ? 0 : -1);
}

void vSfTunnelPkgSortSurfaces(SfTunnelPackage* p) {
  if (!p) return;
  // Surfaces are singly linked and can be sorted directly, while points need their prev links
  // rebuilt. Surfaces with equal numbers keep their order.
  vSfTableSortStable(&p->surfaces, iSfTunnelSurfCmpLayerNo);
  for (SfTunnelSurface* s = pSfTunnelSurfGetFirst(p); s; s = pSfTunnelSurfGetNext(s)) vSfTunnelSurfSortPoints(s);
}

int iSfTunnelSurfCount(const SfTunnelPackage* p) { return p ? iSLinkCount(&p->surfaces) : 0; }
int iSfTunnelSurfIndex(const SfTunnelPackage* p, const SfTunnelSurface* s) {
  return p ? IndexIn(p->surfaces.first, s, pSLinkGetNext) : -1;
}

// The first point sets all four sides and later ones widen them. Without points the result is
// false and the box stays as initialised. Only the points count, so the bulge of an arc between
// two points is not included.
bool boSfTunnelSurfGetExtent(const SfTunnelSurface* s, GeoBox2d* box) {
  if (!box) return false;
  pGeoBox2dInit(box);
  bool any = false;
  for (SfTunnelPoint* pt = pSfTunnelPtGetFirst(s); pt; pt = pSfTunnelPtGetNext(pt)) {
    box->minX = any ? std::fmin(box->minX, pt->x) : pt->x;
    box->minY = any ? std::fmin(box->minY, pt->y) : pt->y;
    box->maxX = any ? std::fmax(box->maxX, pt->x) : pt->x;
    box->maxY = any ? std::fmax(box->maxY, pt->y) : pt->y;
    any = true;
  }
  return any;
}

bool boSfTunnelSurfEqual(const SfTunnelSurface* a, const SfTunnelSurface* b, double tol) {
  if (!a || !b) return false;
  // Equal counts are checked here so that the joint walk below ends on both sides together. Points
  // are compared by position, so both surfaces should be in the same order.
  if (!boSfLayerIdEqual(a->layer, b->layer) || iSfTunnelPtCount(a) != iSfTunnelPtCount(b)) return false;
  if (!boSfLayerIdEqual(a->clipLayer, b->clipLayer) || a->rotationMethod != b->rotationMethod) return false;
  if (!boSfSurfStartEqual(&a->start, &b->start)) return false;
  for (SfTunnelPoint *p = pSfTunnelPtGetFirst(a), *q = pSfTunnelPtGetFirst(b); p && q;
       p = pSfTunnelPtGetNext(p), q = pSfTunnelPtGetNext(q))
    if (!boSfTunnelPtEqual(p, q, tol)) return false;
  return true;
}

bool boSfTunnelSurfHasOptions(const SfTunnelSurface* s) {
  if (!s) return false;
  // Tells whether any setting beyond the profile itself departs from zero. The points and the
  // layer are not looked at.
  return iSfLayerIdGetKind(s->clipLayer) != 0 || s->rotationMethod != 0 || s->start.type != 0 ||
         !boGeoEqual(s->start.xOffset, 0.0) || !boGeoEqual(s->start.yOffset, 0.0);
}

// ---- Points ----

SfTunnelPoint* pSfTunnelPtGetFirst(const SfTunnelSurface* s) {
  return s ? First<SfTunnelPoint>(&s->points) : nullptr;
}
SfTunnelPoint* pSfTunnelPtGetLast(const SfTunnelSurface* s) {
  return s ? static_cast<SfTunnelPoint*>(s->points.last) : nullptr;
}
SfTunnelPoint* pSfTunnelPtGetNext(const SfTunnelPoint* pt) { return Next(pt); }
SfTunnelPoint* pSfTunnelPtGetPrev(const SfTunnelPoint* pt) { return static_cast<SfTunnelPoint*>(pDLinkGetPrev(pt)); }

SfTunnelPoint* pSfTunnelPtNew(SfTunnelSurface* s, SfTunnelPoint* before) {
  return s ? static_cast<SfTunnelPoint*>(pDLinkAddObj(&s->points, before, nullptr)) : nullptr;
}

// Keeps the points in ascending order of code, behind those with the same code: 20 added to 10,
// 20, 30 goes in front of 30. A second point of the same code is allowed, but pSfTunnelPtFind
// gives the first.
SfTunnelPoint* pSfTunnelPtAdd(SfTunnelSurface* s, SfCode code) {
  if (!s) return nullptr;
  SfTunnelPoint* before = pSfTunnelPtGetFirst(s);
  while (before && before->code <= code) before = pSfTunnelPtGetNext(before);
  SfTunnelPoint* pt = pSfTunnelPtNew(s, before);
  if (pt) pt->code = code;
  return pt;
}

int iSfTunnelPtCmpCode(const void* a, const void* b) {
  const SfCode x = (*static_cast<const SfTunnelPoint* const*>(a))->code;
  const SfCode y = (*static_cast<const SfTunnelPoint* const*>(b))->code;
  return x > y ? 1 : (x == y ? 0 : -1);
}

void vSfTunnelSurfSortPoints(SfTunnelSurface* s) {
  // Points with equal codes keep their order. The doubly linked variant is needed because
  // neighbours are also reached backwards with pSfTunnelPtGetPrev.
  if (s) SortStable(&s->points, iSfTunnelPtCmpCode);
}

// The point must belong to this surface, as no search confirms it.
void vSfTunnelPtDelete(SfTunnelSurface* s, SfTunnelPoint* pt) {
  if (s) vDLinkDeleteObj(&s->points, pt);
}

SfTunnelPoint* pSfTunnelPtFind(const SfTunnelSurface* s, SfCode code) {
  for (SfTunnelPoint* pt = pSfTunnelPtGetFirst(s); pt; pt = pSfTunnelPtGetNext(pt))
    if (pt->code == code) return pt;
  return nullptr;
}

void vSfTunnelPtGetAll(const SfTunnelPoint* pt, int* code, float* x, float* y, int* attribute, double* radius,
                       int* flags) {
  // For a null point none of the outputs is written, so the caller's variables keep their values.
  // An output that is not wanted may be null.
  if (!pt) return;
  if (code) *code = pt->code;
  if (x) *x = pt->x;
  if (y) *y = pt->y;
  if (attribute) *attribute = pt->attribute;
  if (radius) *radius = pt->radius;
  if (flags) *flags = pt->flags;
}

// Leaves the attribute as it was, although vSfTunnelPtGetAll reads it. Code that needs it set must
// do so separately, as vSfTunnelPtCopy does.
void vSfTunnelPtSetAll(SfTunnelPoint* pt, int code, float x, float y, double radius, int flags) {
  if (!pt) return;
  pt->code = code;
  pt->x = x;
  pt->y = y;
  pt->radius = radius;
  pt->flags = flags;
}

void vSfTunnelPtCopy(SfTunnelPoint* dst, const SfTunnelPoint* src) {
  if (!dst || !src) return;
  vSfTunnelPtSetAll(dst, src->code, src->x, src->y, src->radius, src->flags);
  dst->attribute = src->attribute;
}

int iSfTunnelPtGetCode(const SfTunnelPoint* pt) { return pt ? pt->code : 0; }
void vSfTunnelPtSetCode(SfTunnelPoint* pt, int code) {
  if (pt) pt->code = code;
}
float fSfTunnelPtGetX(const SfTunnelPoint* pt) { return pt ? pt->x : 0.0f; }
void vSfTunnelPtSetX(SfTunnelPoint* pt, float x) {
  if (pt) pt->x = x;
}
float fSfTunnelPtGetY(const SfTunnelPoint* pt) { return pt ? pt->y : 0.0f; }
void vSfTunnelPtSetY(SfTunnelPoint* pt, float y) {
  if (pt) pt->y = y;
}
int iSfTunnelPtGetAttr(const SfTunnelPoint* pt) { return pt ? pt->attribute : 0; }
void vSfTunnelPtSetAttr(SfTunnelPoint* pt, int attribute) {
  if (pt) pt->attribute = attribute;
}
double dSfTunnelPtGetRadius(const SfTunnelPoint* pt) { return pt ? pt->radius : 0.0; }
void vSfTunnelPtSetRadius(SfTunnelPoint* pt, double radius) {
  if (pt) pt->radius = radius;
}
int iSfTunnelPtGetFlags(const SfTunnelPoint* pt) { return pt ? pt->flags : 0; }
void vSfTunnelPtSetFlags(SfTunnelPoint* pt, int flags) {
  if (pt) pt->flags = flags;
}
int iSfTunnelPtCount(const SfTunnelSurface* s) { return s ? iDLinkCount(&s->points) : 0; }
int iSfTunnelPtIndex(const SfTunnelSurface* s, const SfTunnelPoint* pt) {
  return s ? IndexIn(s->points.first, pt, pDLinkGetNext) : -1;
}

// Code, flags and attribute must match exactly. Only x, y and radius have the tolerance, each on
// its own and with the limit included: with tol 0.01, x values of 3.5 and 3.505 are equal.
bool boSfTunnelPtEqual(const SfTunnelPoint* a, const SfTunnelPoint* b, double tol) {
  if (!a || !b) return false;
  if (a->attribute != b->attribute || a->code != b->code || a->flags != b->flags) return false;
  const float dx = a->x - b->x;
  const float dy = a->y - b->y;
  return std::fabs(dx) <= tol && std::fabs(dy) <= tol && std::fabs(a->radius - b->radius) <= tol;
}

bool boSfTunnelPtFlagIs2Or3(int flags) { return flags == 2 || flags == 3; }

// ---- Profile point at a chainage ----

int boSfTunnelPtInterpolXY(double cBefore, double cAfter, const SfTunnelPoint* pointBefore,
                           const SfTunnelPoint* pointAfter, float* x, float* y, double chainage) {
  if (!pointBefore || !pointAfter || !x || !y) return 0;
  // One undefined coordinate spoils the result, since blending the marker would give a number that
  // looks like a real position. Both outputs are then left unwritten. With x 4 at 100 and 6 at
  // 120, chainage 105 gives 4.5.
  for (float v : {pointBefore->x, pointAfter->x, pointBefore->y, pointAfter->y})
    if (!Defined(v)) return 0;
  *x = static_cast<float>(dGeoInterpolate(cBefore, cAfter, pointBefore->x, pointAfter->x, chainage));
  *y = static_cast<float>(dGeoInterpolate(cBefore, cAfter, pointBefore->y, pointAfter->y, chainage));
  return 1;
}

// The method decides which quantity runs linearly between the stations: the curvature, the signed
// squared curvature or the radius itself. radiusChanged is only ever set here, not reset, so the
// caller must set it to 0 first. An undefined radius gives 0 before anything is written.
int boSfTunnelPtInterpolRadius(double cBefore, double cAfter, const SfTunnelPoint* pointBefore,
                               const SfTunnelPoint* pointAfter, double* radius, int* radiusChanged, int method,
                               double chainage) {
  if (!pointBefore || !pointAfter || !radius || !radiusChanged) return 0;
  const double r0 = pointBefore->radius;
  const double r1 = pointAfter->radius;
  if (!Defined(r0) || !Defined(r1)) return 0;
  *radius = 0.0;
  auto lerp = [&](double u, double w) { return dGeoInterpolate(cBefore, cAfter, u, w, chainage); };
  switch (method) {
    case 1: {
      // Linear in 1/r, with a straight as curvature 0. From straight to radius 2, halfway gives
      // 0.25 and so radius 4. Blending the radii directly would give 1, a tighter curve than
      // either end.
      const double k = lerp(IsZero(r0) ? 0.0 : 1.0 / r0, IsZero(r1) ? 0.0 : 1.0 / r1);
      *radius = IsZero(k) ? 0.0 : 1.0 / k;
      break;
    }
    case 2: {
      // Squaring loses the sign, so it is put back to keep left and right bends apart. From
      // straight to radius 2, halfway gives 0.125 and so a radius of about 2.83. From -2 to 2,
      // halfway gives 0, a straight.
      auto curvature = [](double r) { return IsZero(r) ? 0.0 : (r < 0.0 ? -1.0 : 1.0) / (r * r); };
      const double k = lerp(curvature(r0), curvature(r1));
      if (IsZero(k))
        *radius = 0.0;
      else
        *radius = k < 0.0 ? -std::sqrt(1.0 / -k) : std::sqrt(1.0 / k);
      break;
    }
    case 3:
      // Same radius as method 4, but the caller also learns that the radius varies between the
      // stations. 5 and 7 give 6 halfway with the flag set, while 5 and 5 leave it alone.
      if (!boGeoEqual(r0, r1)) *radiusChanged = 1;
      *radius = lerp(r0, r1);
      break;
    case 4:
      *radius = lerp(r0, r1);
      break;
    default:
      // Any other method succeeds with radius 0. It returns before the correction below, so the
      // radius is 0 even at a station.
      return 1;
  }
  // At the station itself the radius is the station's own, free of the rounding of the curvature forms.
  if (boGeoEqual(cBefore, cAfter)) *radius = r0;
  return 1;
}

// The later surface and station come before the earlier ones in the argument list, the reverse of
// the two functions above. When the result is 0 the outputs must not be used, as x and y may
// already be written when the radius fails.
int boSfTunnelSurfInterpolPt(const SfTunnelSurface* surfaceAfter, const SfTunnelSurface* surfaceBefore,
                             const SfTunnelSection* stationAfter, const SfTunnelSection* stationBefore,
                             double chainage, SfCode code, int method, float* x, float* y, double* radius,
                             int* radiusChanged) {
  if (!surfaceAfter || !surfaceBefore || !stationAfter || !stationBefore || !x || !y || !radius || !radiusChanged)
    return 0;
  *radiusChanged = 0;
  // Points are paired by code, not by position in the profile.
  const SfTunnelPoint* before = pSfTunnelPtFind(surfaceBefore, code);
  if (!before) return 0;
  const SfTunnelPoint* after = pSfTunnelPtFind(surfaceAfter, code);
  if (iSfTunnelPtCount(surfaceBefore) != iSfTunnelPtCount(surfaceAfter)) {
    // Profiles of different shape are not blended: the earlier station's point holds.
    *x = before->x;
    *y = before->y;
    *radius = before->radius;
    return 1;
  }
  const double cBefore = stationBefore->chainage;
  const double cAfter = stationAfter->chainage;
  // Only here must the code exist in the later profile too. With different point counts the
  // earlier point was returned above without needing a partner.
  if (!after || !boSfTunnelPtInterpolXY(cBefore, cAfter, before, after, x, y, chainage)) return 0;
  return boSfTunnelPtInterpolRadius(cBefore, cAfter, before, after, radius, radiusChanged, method, chainage);
}

// Stations whose package lacks the layer are bridged. With the layer at 10 and 30 only, and x
// values of 4 and 6, chainage 20 gives 5 even though a station stands there. A chainage in front
// of the first station gives 0, because nothing lies before it.
int boSfTunnelPtAtChain(const SfTunnelData* td, SfLayerId layer, double chainage, SfCode code, int method, float* x,
                        float* y, double* radius, int* radiusChanged) {
  const SfTunnelSection* after = pSfTunnelSectFindNextWithSurf(td, chainage, layer);
  const SfTunnelSurface* surfaceAfter = StationSurface(td, after, layer);
  if (!surfaceAfter) return 0;
  // At the station itself both sides are the same surface, so no earlier station is needed. This
  // makes the first station usable too.
  const SfTunnelSection* before = after;
  const SfTunnelSurface* surfaceBefore = surfaceAfter;
  if (!boGeoEqual(chainage, after->chainage)) {
    before = pSfTunnelSectFindPrevWithSurf(td, chainage, layer);
    surfaceBefore = StationSurface(td, before, layer);
    if (!surfaceBefore) return 0;
  }
  return boSfTunnelSurfInterpolPt(surfaceAfter, surfaceBefore, after, before, chainage, code, method, x, y, radius,
                                  radiusChanged);
}

// ---- Whole-object queries and edits ----

bool boSfTunnelDataHasSurface(const SfTunnelData* td, int number) {
  // Only ids of kind 1 with this number are found, since the comparison is on the full id.
  const SfLayerId id = lSfLayerIdMake(1, number);
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    if (pSfTunnelSurfFind(p, id)) return true;
  return false;
}

bool boSfTunnelDataHasSurfaces(const SfTunnelData* td) {
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    if (pSfTunnelSurfGetFirst(p)) return true;
  return false;
}

std::vector<SfLayerId> GetTunnelSurfaceLayerIds(const SfDb* db, const SfTunnelData* td) {
  std::vector<SfLayerId> ids;
  // The result follows the order of the database's layer names. A surface whose layer has no entry
  // there is not listed, and a layer used by several packages appears once per entry.
  for (SfLayerName* rec = pSfLayerNamesGetFirst(pSfDbGetLayerNames(db)); rec; rec = pSfLayerNameGetNext(rec)) {
    const SfLayerId id = lSfLayerNameGetId(rec);
    if (iSfLayerIdGetKind(id) == 1 && boSfTunnelDataHasSurface(td, iSfLayerIdGetNumber(id))) ids.push_back(id);
  }
  return ids;
}

// Changes one surface per package, the first of the old layer. It keeps its place, so the surfaces
// may need sorting afterwards, and clip layers that name the old layer stay as they are.
void vSfTunnelDataChangeSurfLayer(SfTunnelData* td, SfLayerId newLayer, SfLayerId oldLayer) {
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    if (SfTunnelSurface* s = pSfTunnelSurfFind(p, oldLayer)) s->layer = newLayer;
}

void vSfTunnelDataDeleteSurfLayer(SfTunnelData* td, SfLayerId layer) {
  // A package without the layer gives a null surface, which the delete ignores. One surface per
  // package is removed, and packages left empty stay.
  for (SfTunnelPackage* p = pSfTunnelPkgGetFirst(td); p; p = pSfTunnelPkgGetNext(p))
    vSfTunnelSurfDelete(p, pSfTunnelSurfFind(p, layer));
}

// ---- Tunnel layers ----

bool boSfLayerIdIsTunnel(int check, const SfTunnelParamData* tunnelParams, const SfTunnelData* tunnelData,
                         SfLayerId id) {
  // The kind is tested first because a number means a tunnel layer only within kind 1. The number
  // alone can settle it. The parameters and the tunnel data are consulted only when check is set,
  // and either of them may be null.
  if (iSfLayerIdGetKind(id) != 1) return false;
  if (boSfLayerNumberIsTunnel(iSfLayerIdGetNumber(id))) return true;
  if (!check) return false;
  if (tunnelParams && pSfTunnelParamLayerFind(tunnelParams, id)) return true;
  return tunnelData && boSfTunnelDataHasSurface(tunnelData, iSfLayerIdGetNumber(id));
}
