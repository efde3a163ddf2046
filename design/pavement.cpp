/*
 * Holds a road's pavement table: soil and rock sections that refer to a package by id, the
 * packages themselves, and an optional list of appearings. A lookup goes from a chainage to a
 * section, then through its id to the package. Inside a package, surfaces, surface edges and
 * gradual layers share one set of list operations, which many public functions merely call. Adding
 * by key keeps a sorted list sorted; functions that take a record to go in front of leave the
 * order to the caller, who can sort afterwards. Packages own inner lists and a name, so they are
 * cleared before they are freed.
 */
#include "design/pavement.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "foundation/str.h"

namespace {

using Sections = SfPavementSectionList;

// Operations on one keyed list of a package (surfaces, surface edges, gradual layers): records E in
// the list at member List of the package, ordered by the integer field Key. Records own no further
// memory, so byte copies are full copies.
template <class E, auto List, int32_t E::*Key>
struct Keyed {
  using L = std::remove_reference_t<decltype(std::declval<SfPavementPackage&>().*List)>;
  // Chosen at compile time from the type of the package's list member, so one template serves the
  // doubly linked surfaces and the singly linked edges and gradual layers.
  static constexpr bool kDouble = std::is_same_v<L, DLinkList>;

  // Casts const away so that readers and writers can share the helper; keeping a const package
  // unchanged is up to the function that uses the list.
  static L* Of(const SfPavementPackage* p) { return p ? const_cast<L*>(&(p->*List)) : nullptr; }
  static E* First(const SfPavementPackage* p) { return p ? static_cast<E*>((p->*List).first) : nullptr; }
  static E* Last(const SfPavementPackage* p) { return p ? static_cast<E*>((p->*List).last) : nullptr; }
  // Used for the doubly linked surfaces as well, so both node kinds must keep their next pointer
  // in the same place.
  static E* Next(const E* e) { return static_cast<E*>(pSLinkGetNext(e)); }

  // Leaves the key for the caller to set and does not check the order. A null before appends,
  // which the copy functions rely on to keep the source's order.
  static E* NewBefore(SfPavementPackage* p, E* before) {
    if (!p) return nullptr;
    if constexpr (kDouble)
      return static_cast<E*>(pDLinkAddObj(Of(p), before, nullptr));
    else
      return static_cast<E*>(pSLinkAddObj(Of(p), before, nullptr));
  }
  // A new record of the key in front of the first record whose key is strictly greater.
  static E* Add(SfPavementPackage* p, int32_t key) {
    // With keys 1, 2, 2, 3, a new 2 goes in front of the 3 and so after the records of equal key.
    // This gives a sorted result only if the list was sorted before. A null package passes
    // through: there is no first record, and NewBefore returns null.
    E* before = First(p);
    while (before && !(before->*Key > key)) before = Next(before);
    E* e = NewBefore(p, before);
    if (e) e->*Key = key;
    return e;
  }
  // Returns the first record of the key and does not stop at a greater key, because records placed
  // with NewBefore may be out of order until the next sort.
  static E* Find(const SfPavementPackage* p, int32_t key) {
    for (E* e = First(p); e; e = Next(e))
      if (e->*Key == key) return e;
    return nullptr;
  }
  // Walks from the start, as a singly linked record does not know the one before it. Null means
  // either that e is the first record or that it is not in the list.
  static E* Prev(const SfPavementPackage* p, const E* e) {
    E* prev = nullptr;
    for (E* o = First(p); o; prev = o, o = Next(o))
      if (o == e) return prev;
    return nullptr;
  }
  // Compares addresses, not keys, so two records of equal key have different indexes. A null or
  // foreign record gives -1.
  static int IndexOf(const SfPavementPackage* p, const E* e) {
    int i = 0;
    for (E* o = First(p); o; o = Next(o), ++i)
      if (o == e) return i;
    return -1;
  }
  static int Count(const SfPavementPackage* p) {
    int n = 0;
    for (E* o = First(p); o; o = Next(o)) ++n;
    return n;
  }
  // There is no membership check here, so e has to be a record of this very list. The null check
  // lets callers pass the result of Find straight in.
  static void Remove(SfPavementPackage* p, E* e) {
    if (!p || !e) return;
    if constexpr (kDouble)
      vDLinkDeleteObj(Of(p), e);
    else
      vSLinkDeleteObj(Of(p), e);
  }
  static void FreeAll(SfPavementPackage* p) {
    if constexpr (kDouble)
      vDLinkFreeAll(Of(p));
    else
      vSLinkFreeAll(Of(p));
  }
  static void CopyList(SfPavementPackage* dst, const SfPavementPackage* src) {
    // The test for dst == src matters: FreeAll would otherwise empty the list that is about to be
    // copied.
    if (!dst || !src || dst == src) return;
    FreeAll(dst);
    if constexpr (kDouble)
      pDLinkCopy(Of(src), Of(dst), nullptr);
    else
      pSLinkCopy(Of(src), Of(dst), nullptr);
  }
  // Every field but the link.
  static void CopyRecord(E* dst, const E* src) {
    if (!dst || !src || dst == src) return;
    // The link is saved and put back so that dst stays where it is in its own list; copying src's
    // link would tie dst into the other list. The key is copied too, so the list of dst may need a
    // sort afterwards.
    auto link = dst->link;
    *dst = *src;
    dst->link = link;
  }
  static int Compare(const void* a, const void* b) {
    const E* x = *static_cast<const E* const*>(a);
    const E* y = *static_cast<const E* const*>(b);
    // Compares instead of subtracting, since the difference of two far-apart 32-bit keys could
    // overflow and turn the order round.
    return x->*Key > y->*Key ? 1 : x->*Key == y->*Key ? 0 : -1;
  }
  static void Sort(SfPavementPackage* p) {
    if (!p) return;
    if constexpr (kDouble)
      vDLinkSort(Of(p), &Compare);
    else
      vSfTableSortStable(Of(p), &Compare);
  }
};

using Surfaces = Keyed<SfPavementSurface, &SfPavementPackage::surfaces, &SfPavementSurface::number>;
using Edges = Keyed<SfPavementSurfEdge, &SfPavementPackage::surfEdges, &SfPavementSurfEdge::surface>;
using Grads = Keyed<SfPavementGradLayer, &SfPavementPackage::gradLayers, &SfPavementGradLayer::layer>;

// Kind 0 selects soil and any other value rock; there is no error for an unknown kind. A null
// table gives a null list, which the section functions pass on.
SLinkList* SectionsOf(const SfPavement* t, int kind) {
  if (!t) return nullptr;
  return const_cast<SLinkList*>(kind == 0 ? &t->soil : &t->rock);
}

SfPavementPackage* Package(void* o) { return static_cast<SfPavementPackage*>(o); }
SfPavementAppearing* Appearing(void* o) { return static_cast<SfPavementAppearing*>(o); }

// Anything but the left side selects index 1, so an invalid side reads and writes the right-hand
// value.
int SideIndex(int side) { return side == kSfSideLeft ? 0 : 1; }

// Has to run before the first record is added, because it tells the lists their record sizes. Both
// ways of making a package, in a table and standing alone, go through it.
void InitPackageLists(SfPavementPackage* p) {
  vDLinkInit(&p->surfaces, sizeof(SfPavementSurface), nullptr);
  vSLinkInit(&p->surfEdges, sizeof(SfPavementSurfEdge), nullptr);
  vSLinkInit(&p->gradLayers, sizeof(SfPavementGradLayer), nullptr);
}

// Slot accessors: indexes outside 0 to 9 name no slot.
template <class R, class V, size_t N>
V SlotGet(const R* r, V (R::*arr)[N], int index, V none) {
  // The array is passed as a pointer to member, so one bounds check serves the under-median flags,
  // thicknesses, maximum thicknesses, widths and slopes. A null record or an index such as -1 from
  // a failed layer search gives none.
  return r && boSfPavementSlotIsValid(index) ? (r->*arr)[index] : none;
}
template <class R, class V, size_t N>
void SlotSet(R* r, V (R::*arr)[N], int index, V v) {
  // A null record or an invalid index is ignored without notice, so a caller that needs to know
  // must check the index first.
  if (r && boSfPavementSlotIsValid(index)) (r->*arr)[index] = v;
}

bool IsMarker(double v, double marker) { return boGeoEqual(v, marker); }

// Whether a surface holds nothing but "take the inner value" in every slot (slots 5 and 8 may hold 0).
bool HoldsOnlyInherit(const SfPavementSurface* s) {
  for (int i = 0; i < kSfPavementSlots; ++i) {
    const double v = s->thickness[i];
    // Compared exactly, while the zero test on the next line allows for the tolerance. A single
    // slot with any other content ends the check with false.
    if (v == kSfPavementInherit) continue;
    if ((i == 5 || i == 8) && boGeoEqual(v, 0.0)) continue;
    return false;
  }
  return true;
}

// The innermost surface of major code 0 on a side: on the left the greatest negative number, on the
// right the smallest number that is not negative.
SfPavementSurface* InnermostMajor0(const SfPavementPackage* p, int side) {
  // Looks at the whole list instead of relying on its order. With numbers -3, -1, 0 and 2, all of
  // major code 0, the left side gives -1 and the right side 0; zero itself belongs to the right.
  // Null when the side has no such surface.
  SfPavementSurface* best = nullptr;
  for (SfPavementSurface* s = Surfaces::First(p); s; s = Surfaces::Next(s)) {
    if (iSfCodeGetMajor(s->number) != 0) continue;
    if (side == kSfSideLeft ? s->number >= 0 : s->number < 0) continue;
    if (!best || (side == kSfSideLeft ? s->number > best->number : s->number < best->number)) best = s;
  }
  return best;
}

}  // namespace

// ---- layer slots and thickness values -------------------------------------------------------------

namespace {
// The position in this array is the layer's index, so the order must not change. The first ten
// codes match slots 0 to 9, with 62 at 5 and 72 at 8; codes 2 and 10 get indexes 10 and 11, which
// the slot accessors turn away.
constexpr int kLayerCodes[] = {50, 51, 52, 60, 61, 62, 70, 71, 72, 73, 2, 10};
}

int iSfPavementLayerIndex(int layerCode) {
  for (int i = 0; i < static_cast<int>(std::size(kLayerCodes)); ++i)
    if (kLayerCodes[i] == layerCode) return i;
  return -1;
}

// Reverse of the search above, but it answers -2 for a bad index where the search answers -1 for
// an unknown code.
int iSfPavementLayerCode(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kLayerCodes)) ? kLayerCodes[index] : -2;
}

// True for a real measure alone: the value must be defined and differ, beyond the tolerance, from
// the inherit marker and both mark values. Arithmetic on thicknesses needs this test first, since
// the markers are ordinary doubles.
int boSfPavementThicknessIsValue(double t) {
  return boSfTableIsDefined(t) && !IsMarker(t, kSfPavementInherit) && !IsMarker(t, kSfPavementMarkLow) &&
                 !IsMarker(t, kSfPavementMarkHigh)
             ? 1
             : 0;
}

int iSfPavementRemapCode(int n) {
  // Read by position: 1 becomes 2, 2 becomes 6, 3 becomes 1, 4 stays 4, 5 becomes 0, 6 becomes 3
  // and 7 becomes 5. The results 0 to 6 occur once each, so the mapping can be reversed.
  constexpr int kTo[] = {2, 6, 1, 4, 0, 3, 5};
  return n >= 1 && n <= 7 ? kTo[n - 1] : -1;
}

// ---- the table ------------------------------------------------------------------------------------

SfPavement* SfPavementCreate() {
  auto* t = static_cast<SfPavement*>(std::calloc(1, sizeof(SfPavement)));
  if (!t) return nullptr;
  vSLinkInit(&t->soil, sizeof(SfPavementSection), nullptr);
  vSLinkInit(&t->rock, sizeof(SfPavementSection), nullptr);
  vSLinkInit(&t->packages, sizeof(SfPavementPackage), nullptr);
  // Needed after the zero-filled allocation because the minimum fill starts as undefined, not as a
  // measured zero. The appearings pointer stays null until a list is set or copied in.
  vSfPavementReset(t);
  return t;
}

void vSfPavementDelete(SfPavement** t) {
  if (!t || !*t) return;
  vSfPavementClear(*t);
  std::free(*t);
  *t = nullptr;
}

void vSfPavementClear(SfPavement* t) {
  if (!t) return;
  // Section records hold just a range and a package id, so the lists can be freed outright.
  // Packages are taken out one by one instead, because each owns inner lists and a name.
  vSLinkFreeAll(&t->soil);
  vSLinkFreeAll(&t->rock);
  while (SfPavementPackage* p = pSfPavementFirstPackage(t)) vSfPavementRemovePackage(t, p);
  // Takes the address of the pointer so that it is null afterwards; a later copy or second clear
  // then finds no stale list.
  vSfPavementAppearingsDelete(&t->appearings);
  vSfPavementReset(t);
}

// Touches the three cut settings and nothing else; sections, packages and appearings stay.
void vSfPavementReset(SfPavement* t) {
  if (!t) return;
  t->cutAfFilling = 0;
  t->cutAfMinFill = kSfUndefinedD;
  t->cutAfRockBlast = 0;
}

void vSfPavementCopy(SfPavement* dst, const SfPavement* src) {
  if (!dst || !src || dst == src) return;
  // Releases whatever dst held, so the loops below append to empty lists and the appearings
  // pointer can be overwritten without losing a list.
  vSfPavementClear(dst);
  dst->cutAfFilling = src->cutAfFilling;
  dst->cutAfMinFill = src->cutAfMinFill;
  dst->cutAfRockBlast = src->cutAfRockBlast;
  // New sections and packages are appended in source order, sorted or not. If an allocation fails,
  // the copy functions ignore the null destination, so that record is missing from the copy and
  // the rest go on.
  for (int kind : {0, 1})
    for (const SfPavementSection* s = pSfPavementFirstSection(src, kind); s; s = pSfPavementSectionNext(s))
      vSfPavementSectionCopy(pSfPavementNewSection(dst, nullptr, kind), s);
  for (const SfPavementPackage* p = pSfPavementFirstPackage(src); p; p = pSfPavementPackageNext(p))
    vSfPavementPackageCopy(pSfPavementNewPackage(dst, nullptr), p);
  if (src->appearings) {
    dst->appearings = SfPavementAppearingsCreate();
    vSfPavementAppearingsCopy(dst->appearings, src->appearings);
  }
}

void vSfPavementSort(SfPavement* t) {
  if (!t) return;
  vSfPavementSortSections(t, 0);
  vSfPavementSortSections(t, 1);
  // Sorts the lists inside the packages; the packages themselves keep their places in the table.
  vSfPavementSortPackages(t);
}

int boSfPavementHasData(const SfPavement* t) {
  // Appearings and the cut settings do not count, so a table that holds only those is reported as
  // having no data.
  return t && (t->soil.first || t->rock.first || t->packages.first) ? 1 : 0;
}

int boSfPavementGetCutAfFilling(const SfPavement* t) { return t && t->cutAfFilling ? 1 : 0; }

void vSfPavementSetCutAfFilling(SfPavement* t, int on) {
  if (t) t->cutAfFilling = on ? 1 : 0;
}

int boSfPavementGetCutAfRockBlast(const SfPavement* t) { return t && t->cutAfRockBlast ? 1 : 0; }

void vSfPavementSetCutAfRockBlast(SfPavement* t, int on) {
  if (t) t->cutAfRockBlast = on ? 1 : 0;
}

SfPavementAppearings* pSfPavementGetAppearings(const SfPavement* t) { return t ? t->appearings : nullptr; }

// The table owns the list from here on, since clearing or deleting the table deletes it. A list
// that was set before is replaced but not freed by this call.
void vSfPavementSetAppearings(SfPavement* t, SfPavementAppearings* list) {
  if (t) t->appearings = list;
}

// ---- sections -------------------------------------------------------------------------------------

SfPavementSection* pSfPavementFirstSection(const SfPavement* t, int kind) {
  return Sections::First(SectionsOf(t, kind));
}

SfPavementSection* pSfPavementLastSection(const SfPavement* t, int kind) {
  return Sections::Last(SectionsOf(t, kind));
}

SfPavementSection* pSfPavementSectionPrev(const SfPavement* t, int kind, const SfPavementSection* s) {
  SfPavementSection* prev = nullptr;
  for (SfPavementSection* o = pSfPavementFirstSection(t, kind); o; prev = o, o = Sections::Next(o))
    if (o == s) return prev;
  return nullptr;
}

// Puts the record where the caller asks and sets neither range nor package id; use the insert
// function below when the start chainage should decide the place.
SfPavementSection* pSfPavementNewSection(SfPavement* t, SfPavementSection* before, int kind) {
  return Sections::NewBefore(SectionsOf(t, kind), before);
}

SfPavementSection* pSfPavementInsertSection(SfPavement* t, double from, int kind) {
  return Sections::Insert(SectionsOf(t, kind), from);
}

void vSfPavementRemoveSection(SfPavement* t, SfPavementSection* s, int kind) {
  Sections::Remove(SectionsOf(t, kind), s);
}

// Copies field by field and leaves the link alone, so dst stays in its own list. Copying a section
// onto itself does no harm, which is why it is not tested for.
void vSfPavementSectionCopy(SfPavementSection* dst, const SfPavementSection* src) {
  if (!dst || !src) return;
  dst->from = src->from;
  dst->to = src->to;
  dst->package = src->package;
}

void vSfPavementSortSections(SfPavement* t, int kind) { Sections::Sort(SectionsOf(t, kind)); }

int iSfPavementSectionIndexOf(const SfPavement* t, const SfPavementSection* s, int kind) {
  return t ? Sections::IndexOf(SectionsOf(t, kind), s) : -1;
}

SfPavementSection* pSfPavementFindSection(const SfPavement* t, double x, int kind) {
  return Sections::FindAt(SectionsOf(t, kind), x);
}

SfPavementSection* pSfPavementSectionEndingBefore(const SfPavement* t, double x, int kind) {
  // The list is singly linked: the last match walking forward is the first walking back.
  SfPavementSection* found = nullptr;
  // The end itself counts. With sections 0 to 100, 100 to 200 and 200 to 300, x = 200 gives 100 to
  // 200. The result is the nearest such section only when the list is in ascending order.
  for (SfPavementSection* s = pSfPavementFirstSection(t, kind); s; s = Sections::Next(s))
    if (s->to <= x) found = s;
  return found;
}

SfPavementSection* pSfPavementSectionStartingAfter(const SfPavement* t, double x, int kind) {
  // The start itself counts: with the same sections, x = 100 gives 100 to 200 and x = 101 gives
  // 200 to 300. In an unsorted list this is the first match, not necessarily the nearest.
  for (SfPavementSection* s = pSfPavementFirstSection(t, kind); s; s = Sections::Next(s))
    if (s->from >= x) return s;
  return nullptr;
}

SfPavementPackage* pSfPavementPackageAt(const SfPavement* t, double x, int kind) {
  // Null has two causes that the caller cannot tell apart: no section was found at x, or the
  // section refers to an id that no package has.
  const SfPavementSection* s = pSfPavementFindSection(t, x, kind);
  return s ? pSfPavementFindPackage(t, s->package) : nullptr;
}

// ---- packages -------------------------------------------------------------------------------------

SfPavementPackage* pSfPavementFirstPackage(const SfPavement* t) { return t ? Package(t->packages.first) : nullptr; }

SfPavementPackage* pSfPavementPackageNext(const SfPavementPackage* p) { return Package(pSLinkGetNext(p)); }

SfPavementPackage* pSfPavementNewPackage(SfPavement* t, SfPavementPackage* before) {
  if (!t) return nullptr;
  SfPavementPackage* p = Package(pSLinkAddObj(&t->packages, before, nullptr));
  // Without this the package's lists could not take records. The id and name are still for the
  // caller to set.
  if (p) InitPackageLists(p);
  return p;
}

// Goes after packages of equal or smaller id. Equal ids are accepted, and a search by id then
// returns the first of them; take the id from the next-id function below to avoid this.
SfPavementPackage* pSfPavementAddPackage(SfPavement* t, int id) {
  SfPavementPackage* before = pSfPavementFirstPackage(t);
  while (before && !(before->id > id)) before = pSfPavementPackageNext(before);
  SfPavementPackage* p = pSfPavementNewPackage(t, before);
  if (p) p->id = id;
  return p;
}

void vSfPavementRemovePackage(SfPavement* t, SfPavementPackage* p) {
  // Null and packages that are not in this table are turned away here, so neither the clear nor
  // the unlinking touches a foreign package.
  if (iSfPavementPackageIndexOf(t, p) < 0) return;
  // Must come before the record is deleted, as the heads of the inner lists and the name pointer
  // lie inside it.
  vSfPavementPackageClear(p);
  vSLinkDeleteObj(&t->packages, p);
}

int iSfPavementPackageIndexOf(const SfPavement* t, const SfPavementPackage* p) {
  int i = 0;
  for (SfPavementPackage* o = pSfPavementFirstPackage(t); o; o = pSfPavementPackageNext(o), ++i)
    if (o == p) return i;
  return -1;
}

// One more than the greatest id, and at least 1. Ids 1, 2 and 5 give 6: gaps are not filled. An
// empty table, or one whose ids are all below 1, gives 1.
int iSfPavementNextPackageId(const SfPavement* t) {
  int next = 1;
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    if (p->id >= next) next = p->id + 1;
  return next;
}

SfPavementPackage* pSfPavementFindPackage(const SfPavement* t, int id) {
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    if (p->id == id) return p;
  return nullptr;
}

SfPavementPackage* pSfPavementFindPackageByName(const SfPavement* t, const char* name) {
  // An empty name finds nothing, so unnamed packages cannot be matched by accident. The comparison
  // below is exact, including upper and lower case.
  if (!name || !*name) return nullptr;
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    if (p->name && std::strcmp(p->name, name) == 0) return p;
  return nullptr;
}

// Makes a package that belongs to no table; its maker frees it with the delete function below.
// Packages inside a table go through the remove function instead.
SfPavementPackage* SfPavementPackageCreate() {
  auto* p = static_cast<SfPavementPackage*>(std::calloc(1, sizeof(SfPavementPackage)));
  if (p) InitPackageLists(p);
  return p;
}

// Frees the inner lists and the name, but leaves the id, the under-median flags and the settings
// of both sides as they were.
void vSfPavementPackageClear(SfPavementPackage* p) {
  if (!p) return;
  Surfaces::FreeAll(p);
  Grads::FreeAll(p);
  Edges::FreeAll(p);
  vStrFree(&p->name);
}

// Frees the memory without unlinking, so it must not be given a package that is still in a table's
// list.
void vSfPavementPackageDelete(SfPavementPackage* p) {
  if (!p) return;
  vSfPavementPackageClear(p);
  std::free(p);
}

void vSfPavementPackageCopy(SfPavementPackage* dst, const SfPavementPackage* src) {
  // Stops a package from being copied onto itself. The link of dst is not touched by anything
  // below, so dst keeps its place in its table even though its id changes.
  if (!dst || !src || dst == src) return;
  dst->id = src->id;
  vSfPavementPackageSetName(dst, src->name);
  vSfPavementPackageCopySurfaces(dst, src);
  vSfPavementPackageCopyUnderMedian(dst, src);
  vSfPavementPackageCopyGradLayers(dst, src);
  vSfPavementPackageCopySurfEdges(dst, src);
  // Index 0 is the left side and 1 the right, as SideIndex has it. A new per-side field must be
  // added here as well, or copies will lack it.
  for (int i = 0; i < 2; ++i) {
    dst->edgeToTerrain[i] = src->edgeToTerrain[i];
    dst->edgeTerrSlope[i] = src->edgeTerrSlope[i];
    dst->useSurfEdge[i] = src->useSurfEdge[i];
    dst->edgeToBlast[i] = src->edgeToBlast[i];
    dst->excavSlope[i] = src->excavSlope[i];
  }
}

void vSfPavementSortPackages(SfPavement* t) {
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p)) {
    Surfaces::Sort(p);
    Grads::Sort(p);
    Edges::Sort(p);
  }
}

const char* sSfPavementPackageGetName(const SfPavementPackage* p) { return p ? p->name : nullptr; }

void vSfPavementPackageSetName(SfPavementPackage* p, const char* name) {
  // Setting a package's name to its own string changes nothing; this keeps the string from being
  // replaced out of the very memory being replaced.
  if (!p || name == p->name) return;
  sStrSetAlloc(&p->name, name);
}

int iSfPavementPackageGetUnderMedian(const SfPavementPackage* p, int index) {
  return SlotGet(p, &SfPavementPackage::underMedian, index, 0);
}

void vSfPavementPackageSetUnderMedian(SfPavementPackage* p, int index, int flag) {
  SlotSet(p, &SfPavementPackage::underMedian, index, flag);
}

int iSfPavementPackageUnderMedianOf(const SfPavementPackage* p, int layerCode) {
  // Chains two checks: an unknown code becomes index -1, and codes 2 and 10 become 10 and 11, all
  // outside the slots, so the answer is 0, the same as for a flag that is off.
  return iSfPavementPackageGetUnderMedian(p, iSfPavementLayerIndex(layerCode));
}

void vSfPavementPackageUnderMedianOn(SfPavementPackage* p) {
  if (!p) return;
  for (int32_t& f : p->underMedian) f = 1;
}

void vSfPavementPackageCopyUnderMedian(SfPavementPackage* dst, const SfPavementPackage* src) {
  if (!dst || !src) return;
  std::memcpy(dst->underMedian, src->underMedian, sizeof dst->underMedian);
}

// Tells whether one flag can stand for the whole set, whatever its value: all 0 and all 1 both
// give 1. A null package gives 0.
int boSfPavementPackageUnderMedianUniform(const SfPavementPackage* p) {
  if (!p) return 0;
  for (int32_t f : p->underMedian)
    if (f != p->underMedian[0]) return 0;
  return 1;
}

namespace {
template <auto Arr>
auto SideGet(const SfPavementPackage* p, int side) {
  using V = std::remove_reference_t<decltype((p->*Arr)[0])>;
  // For a null package the result is the undefined value converted to the field's own type, so
  // integer and floating-point settings can share the template.
  return p ? (p->*Arr)[SideIndex(side)] : static_cast<V>(kSfUndefined);
}
template <auto Arr, class V>
void SideSet(SfPavementPackage* p, int side, V v) {
  if (p) (p->*Arr)[SideIndex(side)] = v;
}
}  // namespace

int iSfPavementPackageGetEdgeToTerrain(const SfPavementPackage* p, int side) {
  return SideGet<&SfPavementPackage::edgeToTerrain>(p, side);
}
void vSfPavementPackageSetEdgeToTerrain(SfPavementPackage* p, int side, int v) {
  SideSet<&SfPavementPackage::edgeToTerrain>(p, side, v);
}
double dSfPavementPackageGetEdgeTerrSlope(const SfPavementPackage* p, int side) {
  return SideGet<&SfPavementPackage::edgeTerrSlope>(p, side);
}
void vSfPavementPackageSetEdgeTerrSlope(SfPavementPackage* p, int side, double v) {
  SideSet<&SfPavementPackage::edgeTerrSlope>(p, side, v);
}
int iSfPavementPackageGetUseSurfEdge(const SfPavementPackage* p, int side) {
  return SideGet<&SfPavementPackage::useSurfEdge>(p, side);
}
void vSfPavementPackageSetUseSurfEdge(SfPavementPackage* p, int side, int v) {
  SideSet<&SfPavementPackage::useSurfEdge>(p, side, v);
}
int iSfPavementPackageGetEdgeToBlast(const SfPavementPackage* p, int side) {
  return SideGet<&SfPavementPackage::edgeToBlast>(p, side);
}
void vSfPavementPackageSetEdgeToBlast(SfPavementPackage* p, int side, int v) {
  SideSet<&SfPavementPackage::edgeToBlast>(p, side, v);
}
double dSfPavementPackageGetExcavSlope(const SfPavementPackage* p, int side) {
  return SideGet<&SfPavementPackage::excavSlope>(p, side);
}
void vSfPavementPackageSetExcavSlope(SfPavementPackage* p, int side, double v) {
  SideSet<&SfPavementPackage::excavSlope>(p, side, v);
}

// ---- surfaces of a package ------------------------------------------------------------------------

SfPavementSurface* pSfPavementPackageFirstSurface(const SfPavementPackage* p) { return Surfaces::First(p); }
SfPavementSurface* pSfPavementPackageLastSurface(const SfPavementPackage* p) { return Surfaces::Last(p); }
SfPavementSurface* pSfPavementSurfaceNext(const SfPavementSurface* s) { return Surfaces::Next(s); }
// Needs no package, because surfaces are doubly linked; the matching function for surface edges
// has to search from the start of the list.
SfPavementSurface* pSfPavementSurfacePrev(const SfPavementSurface* s) {
  return static_cast<SfPavementSurface*>(pDLinkGetPrev(s));
}

SfPavementSurface* pSfPavementPackageNthSurface(const SfPavementPackage* p, int n) {
  // Without this test a negative n would skip the loop below and return the first surface.
  // Counting starts at 0, so in a list of three n = 2 gives the last and n = 3 null.
  if (n < 0) return nullptr;
  SfPavementSurface* s = Surfaces::First(p);
  while (s && n-- > 0) s = Surfaces::Next(s);
  return s;
}

int iSfPavementPackageSurfaceCount(const SfPavementPackage* p) { return Surfaces::Count(p); }
int iSfPavementSurfaceIndexOf(const SfPavementPackage* p, const SfPavementSurface* s) {
  return Surfaces::IndexOf(p, s);
}
SfPavementSurface* pSfPavementPackageNewSurface(SfPavementPackage* p, SfPavementSurface* before) {
  return Surfaces::NewBefore(p, before);
}
SfPavementSurface* pSfPavementPackageAddSurface(SfPavementPackage* p, SfCode number) {
  return Surfaces::Add(p, number);
}
void vSfPavementPackageRemoveSurface(SfPavementPackage* p, SfPavementSurface* s) { Surfaces::Remove(p, s); }
SfPavementSurface* pSfPavementPackageFindSurface(const SfPavementPackage* p, SfCode number) {
  return Surfaces::Find(p, number);
}
void vSfPavementPackageCopySurfaces(SfPavementPackage* dst, const SfPavementPackage* src) {
  Surfaces::CopyList(dst, src);
}
void vSfPavementSurfaceCopy(SfPavementSurface* dst, const SfPavementSurface* src) {
  Surfaces::CopyRecord(dst, src);
}
int iSfPavementSurfaceCompare(const void* a, const void* b) { return Surfaces::Compare(a, b); }
void vSfPavementPackageSortSurfaces(SfPavementPackage* p) { Surfaces::Sort(p); }

int boSfPavementSurfaceSameNumber(const SfPavementSurface* a, const SfPavementSurface* b) {
  return a && b && a->number == b->number ? 1 : 0;
}

// The numbers must agree before thicknesses are compared slot by slot within the tolerance.
// Maximum thicknesses are not compared, so surfaces that differ only there count as the same.
int boSfPavementSurfaceSameThickness(const SfPavementSurface* a, const SfPavementSurface* b) {
  if (!boSfPavementSurfaceSameNumber(a, b)) return 0;
  for (int i = 0; i < kSfPavementSlots; ++i)
    if (!boGeoEqual(a->thickness[i], b->thickness[i])) return 0;
  return 1;
}

int boSfPavementSurfaceIsEmpty(const SfPavementSurface* s) {
  // A missing surface is not reported as empty, so a caller may go on to remove the surface after
  // a result of 1.
  if (!s) return 0;
  // An undefined slot and a zero one both count as empty; one defined, non-zero slot is enough to
  // end the search.
  for (double v : s->thickness)
    if (boSfTableIsDefined(v) && !boGeoEqual(v, 0.0)) return 0;
  return 1;
}

double dSfPavementSurfaceGetThickness(const SfPavementSurface* s, int index) {
  return SlotGet(s, &SfPavementSurface::thickness, index, kSfUndefinedD);
}
void vSfPavementSurfaceSetThickness(SfPavementSurface* s, int index, double v) {
  SlotSet(s, &SfPavementSurface::thickness, index, v);
}
double dSfPavementSurfaceGetMaxThick(const SfPavementSurface* s, int index) {
  return SlotGet(s, &SfPavementSurface::maxThick, index, kSfUndefinedD);
}
void vSfPavementSurfaceSetMaxThick(SfPavementSurface* s, int index, double v) {
  SlotSet(s, &SfPavementSurface::maxThick, index, v);
}

// ---- gradually changing layers --------------------------------------------------------------------

SfPavementGradLayer* pSfPavementPackageFirstGradLayer(const SfPavementPackage* p) { return Grads::First(p); }
SfPavementGradLayer* pSfPavementGradLayerNext(const SfPavementGradLayer* g) { return Grads::Next(g); }
SfPavementGradLayer* pSfPavementPackageNewGradLayer(SfPavementPackage* p, SfPavementGradLayer* before) {
  return Grads::NewBefore(p, before);
}
SfPavementGradLayer* pSfPavementPackageAddGradLayer(SfPavementPackage* p, int layer) { return Grads::Add(p, layer); }
SfPavementGradLayer* pSfPavementPackageFindGradLayer(const SfPavementPackage* p, int layer) {
  return Grads::Find(p, layer);
}
void vSfPavementPackageCopyGradLayers(SfPavementPackage* dst, const SfPavementPackage* src) {
  Grads::CopyList(dst, src);
}
void vSfPavementGradLayerCopy(SfPavementGradLayer* dst, const SfPavementGradLayer* src) {
  Grads::CopyRecord(dst, src);
}
int iSfPavementGradLayerCompare(const void* a, const void* b) { return Grads::Compare(a, b); }
void vSfPavementPackageSortGradLayers(SfPavementPackage* p) { Grads::Sort(p); }
void vSfPavementPackageRemoveGradLayer(SfPavementPackage* p, SfPavementGradLayer* g) { Grads::Remove(p, g); }
int iSfPavementGradLayerIndexOf(const SfPavementPackage* p, const SfPavementGradLayer* g) {
  return Grads::IndexOf(p, g);
}
int boSfPavementGradLayerGetThinnerExt(const SfPavementGradLayer* g) { return g && g->thinnerExt ? 1 : 0; }
void vSfPavementGradLayerSetThinnerExt(SfPavementGradLayer* g, int on) {
  if (g) g->thinnerExt = on ? 1 : 0;
}

// ---- surface edges --------------------------------------------------------------------------------

SfPavementSurfEdge* pSfPavementPackageFirstSurfEdge(const SfPavementPackage* p) { return Edges::First(p); }
SfPavementSurfEdge* pSfPavementSurfEdgeNext(const SfPavementSurfEdge* e) { return Edges::Next(e); }
SfPavementSurfEdge* pSfPavementPackageLastSurfEdge(const SfPavementPackage* p) { return Edges::Last(p); }
SfPavementSurfEdge* pSfPavementPackagePrevSurfEdge(const SfPavementPackage* p, const SfPavementSurfEdge* e) {
  return Edges::Prev(p, e);
}
SfPavementSurfEdge* pSfPavementPackageNewSurfEdge(SfPavementPackage* p, SfPavementSurfEdge* before) {
  return Edges::NewBefore(p, before);
}
// The key is the number of the surface the edge belongs to. That shared number is the only tie
// between the two records, so renumbering a surface leaves its edge behind.
SfPavementSurfEdge* pSfPavementPackageAddSurfEdge(SfPavementPackage* p, SfCode number) {
  return Edges::Add(p, number);
}
SfPavementSurfEdge* pSfPavementPackageFindSurfEdge(const SfPavementPackage* p, SfCode number) {
  return Edges::Find(p, number);
}
void vSfPavementPackageCopySurfEdges(SfPavementPackage* dst, const SfPavementPackage* src) {
  Edges::CopyList(dst, src);
}
void vSfPavementSurfEdgeCopy(SfPavementSurfEdge* dst, const SfPavementSurfEdge* src) {
  Edges::CopyRecord(dst, src);
}
int iSfPavementSurfEdgeCompare(const void* a, const void* b) { return Edges::Compare(a, b); }
void vSfPavementPackageSortSurfEdges(SfPavementPackage* p) { Edges::Sort(p); }
void vSfPavementPackageRemoveSurfEdge(SfPavementPackage* p, SfPavementSurfEdge* e) { Edges::Remove(p, e); }
int iSfPavementSurfEdgeIndexOf(const SfPavementPackage* p, const SfPavementSurfEdge* e) {
  return Edges::IndexOf(p, e);
}

double dSfPavementSurfEdgeGetWidth(const SfPavementSurfEdge* e, int index) {
  return SlotGet(e, &SfPavementSurfEdge::width, index, kSfUndefinedD);
}
void vSfPavementSurfEdgeSetWidth(SfPavementSurfEdge* e, int index, double v) {
  SlotSet(e, &SfPavementSurfEdge::width, index, v);
}
double dSfPavementSurfEdgeGetSlope(const SfPavementSurfEdge* e, int index) {
  return SlotGet(e, &SfPavementSurfEdge::slope, index, kSfUndefinedD);
}
void vSfPavementSurfEdgeSetSlope(SfPavementSurfEdge* e, int index, double v) {
  SlotSet(e, &SfPavementSurfEdge::slope, index, v);
}

// Codes 1 and 3 give 1, codes 2 and 4 give 2, and any other code gives -1. The result is not the 0
// or 1 index used for the per-side arrays.
int iSfPavementSurfEdgeCodeSide(int code) {
  if (code == 1 || code == 3) return 1;
  if (code == 2 || code == 4) return 2;
  return -1;
}

// ---- appearings -----------------------------------------------------------------------------------

SfPavementAppearings* SfPavementAppearingsCreate() {
  auto* list = static_cast<SfPavementAppearings*>(std::calloc(1, sizeof(SfPavementAppearings)));
  if (list) vDLinkInit(&list->list, sizeof(SfPavementAppearing), nullptr);
  return list;
}

void vSfPavementAppearingsClear(SfPavementAppearings* list) {
  // Frees the records and keeps the list object, which can be filled again; the delete function
  // below releases the object as well.
  if (list) vDLinkFreeAll(&list->list);
}

void vSfPavementAppearingsDelete(SfPavementAppearings** list) {
  if (!list || !*list) return;
  vSfPavementAppearingsClear(*list);
  std::free(*list);
  *list = nullptr;
}

void vSfPavementAppearingsCopy(SfPavementAppearings* dst, const SfPavementAppearings* src) {
  // Copying a list onto itself must stop here, since the next line would free the records before
  // they are copied.
  if (!dst || !src || dst == src) return;
  vDLinkFreeAll(&dst->list);
  pDLinkCopy(&src->list, &dst->list, nullptr);
}

SfPavementAppearing* pSfPavementAppearingFirst(const SfPavementAppearings* list) {
  return list ? Appearing(list->list.first) : nullptr;
}
SfPavementAppearing* pSfPavementAppearingsLast(const SfPavementAppearings* list) {
  return list ? Appearing(list->list.last) : nullptr;
}
SfPavementAppearing* pSfPavementAppearingNext(const SfPavementAppearing* e) { return Appearing(pDLinkGetNext(e)); }
SfPavementAppearing* pSfPavementAppearingPrev(const SfPavementAppearing* e) { return Appearing(pDLinkGetPrev(e)); }

SfPavementAppearing* pSfPavementAppearingNewBefore(SfPavementAppearings* list, SfPavementAppearing* before) {
  return list ? Appearing(pDLinkAddObj(&list->list, before, nullptr)) : nullptr;
}

SfPavementAppearing* pSfPavementAppearingInsert(SfPavementAppearings* list, double from) {
  // Finds the first record with a strictly greater start, so a new record goes after those with
  // the same start. A null list gives null all the way through.
  SfPavementAppearing* before = pSfPavementAppearingFirst(list);
  while (before && !(before->from > from)) before = pSfPavementAppearingNext(before);
  SfPavementAppearing* e = pSfPavementAppearingNewBefore(list, before);
  if (e) {
    e->from = from;
    // The caller has to set the end afterwards: with from = 50 and to = 0 no chainage satisfies
    // both tests of the search, so the record is never found.
    e->to = 0.0;
  }
  return e;
}

int iSfPavementAppearingCompare(const void* a, const void* b) {
  const auto* x = *static_cast<const SfPavementAppearing* const*>(a);
  const auto* y = *static_cast<const SfPavementAppearing* const*>(b);
  if (x->from > y->from) return 1;
  return boGeoEqual(x->from, y->from) ? 0 : -1;
}

void vSfPavementAppearingsRemove(SfPavementAppearings* list, SfPavementAppearing* e) {
  if (list && e) vDLinkDeleteObj(&list->list, e);
}

SfPavementAppearing* pSfPavementAppearingFindAt(const SfPavementAppearings* list, double x) {
  // Both ends belong to the range, and the first match wins. With 0 to 100 followed by 100 to 200,
  // x = 100 gives the first.
  for (SfPavementAppearing* e = pSfPavementAppearingFirst(list); e; e = pSfPavementAppearingNext(e))
    if (e->from <= x && x <= e->to) return e;
  return nullptr;
}

double* pSfPavementAppearingGetRange(double* range, const SfPavementAppearing* e) {
  if (!range) return nullptr;
  // A null record fills both places with the undefined value, so the caller's two-element buffer
  // is set whenever there is one.
  range[0] = e ? e->from : kSfUndefinedD;
  range[1] = e ? e->to : kSfUndefinedD;
  return range;
}

void vSfPavementAppearingSetRange(SfPavementAppearing* e, const double* range) {
  // Nothing checks that the start is not above the end, and the record is not moved in the list; a
  // changed start may call for a new sort.
  if (!e || !range) return;
  e->from = range[0];
  e->to = range[1];
}

int iSfPavementAppearingFlagAt(const SfPavementAppearings* list, double x) {
  const SfPavementAppearing* e = pSfPavementAppearingFindAt(list, x);
  // -1 means that no range covers x, which keeps it apart from a stored flag of 0.
  return e ? e->flag : -1;
}

int iSfPavementAppearingsIndexOf(const SfPavementAppearings* list, const SfPavementAppearing* e) {
  int i = 0;
  for (SfPavementAppearing* o = pSfPavementAppearingFirst(list); o; o = pSfPavementAppearingNext(o), ++i)
    if (o == e) return i;
  return -1;
}

// ---- other operations -----------------------------------------------------------------------------

void vSfPavementRemoveSurfaceNumber(SfPavement* t, SfCode number) {
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p)) {
    SfPavementSurface* s = Surfaces::Find(p, number);
    // A package without the surface is left as it is, so an edge of that number with no surface
    // stays.
    if (!s) continue;
    Surfaces::Remove(p, s);
    // A surface may have no edge; the search then gives null, which Remove ignores.
    Edges::Remove(p, Edges::Find(p, number));
  }
}

// Works from the middle outwards on each side: once the innermost surface is gone the next becomes
// innermost and is tested in turn. If right-hand surfaces 0 and 1 hold only inherit values and 2
// has a thickness, 0 and 1 go and 2 ends the loop. Surface edges of the removed numbers are left
// in place.
void vSfPavementDropEmptyInnerSurfaces(SfPavement* t) {
  for (SfPavementPackage* p = pSfPavementFirstPackage(t); p; p = pSfPavementPackageNext(p))
    for (int side : {kSfSideLeft, kSfSideRight})
      for (SfPavementSurface* s = InnermostMajor0(p, side); s && HoldsOnlyInherit(s); s = InnermostMajor0(p, side))
        Surfaces::Remove(p, s);
}

// ---- the family on the design-data root -----------------------------------------------------------

int boSfDesignHasPavement(const SfDesign* d) { return d ? boSfPavementHasData(d->pavement) : 0; }
