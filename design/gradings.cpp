/*
 * Builds, copies, searches and frees two nested tables of linked lists, and derives one of them
 * from deep rock blasts. Special gradings go from chainage records to coded points; KORVA gradings
 * go from road layers to sides, surfaces and chainage sections. Inner lists hang on the elements
 * of outer ones, so clearing works from the inside out, and copying empties the target first and
 * then rebuilds it level by level. Lookups at a chainage yield the element that closes an
 * interval, and its predecessor supplies the other end for interpolation.
 */
#include "design/gradings.h"

#include <cstdlib>

#include "design/sectionskew.h"
#include "roaddb/pointsearch.h"

namespace {

// iSfCodeFromDoubleSide turns this one number into a separate code for the left and for the right
// side.
constexpr double kMinThickCode = 3.9999;  // code whose sided forms stand for an unset min-thickness code
constexpr int kBlastLayerNumber = 2;      // the layer the deep rock blasts grade

// Lets callers pass null for outputs they do not need.
template <class T>
void Put(T* out, T v) {
  if (out) *out = v;
}

bool Defined(double v) { return boSfTableIsDefined(v); }

template <class E>
E* NextD(const E* e) {
  return static_cast<E*>(pDLinkGetNext(e));
}

// Compares addresses only and never reads o, so the remove functions can ask about an element
// before they touch what it owns. The cost is a walk along the list.
bool InDList(const DLinkList* l, const void* o) {
  if (!l || !o) return false;
  for (void* e = l->first; e; e = pDLinkGetNext(e))
    if (e == o) return true;
  return false;
}

// ---- special gradings -----------------------------------------------------------------------------

void FreeChain(SfSpecialGradingChain* r) { vDLinkFreeAll(&r->points); }

// ---- KORVA special gradings -----------------------------------------------------------------------

SfKorvaGradingSurf* NewSurf(DLinkList* side, SfKorvaGradingSurf* before) {
  if (!side) return nullptr;
  auto* s = static_cast<SfKorvaGradingSurf*>(pDLinkAddObj(side, before, nullptr));
  // The section list must be initialised with its element size before a section can be added to
  // it.
  if (s) vDLinkInit(&s->sects, sizeof(SfKorvaGradingSect), nullptr);
  return s;
}

// The section lists go first, since their heads sit inside the surfaces that the last call frees.
void FreeSurfs(DLinkList* side) {
  for (auto* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s)) vDLinkFreeAll(&s->sects);
  vDLinkFreeAll(side);
}

// The target is emptied before the source is read, so both must be different lists;
// vSfKorvaGradingCopy ensures this by returning early when both records are one. If a surface
// cannot be allocated, the copy call gets null and skips it.
void CopySurfs(DLinkList* dst, const DLinkList* src) {
  FreeSurfs(dst);
  for (auto* s = pSfKorvaGradingSurfFirst(src); s; s = pSfKorvaGradingSurfNext(s))
    vSfKorvaGradingSurfCopy(NewSurf(dst, nullptr), s);
}

void FreeGrading(SfKorvaGrading* g) {
  FreeSurfs(&g->left);
  FreeSurfs(&g->right);
}

// Linear value at x between c's predecessor and c.
template <double SfKorvaGradingSect::*F>
double SectValueAt(const SfKorvaGradingSect* c, double x) {
  // The predecessor is the start of the interval, so c must be the section that ends it, as the
  // interval lookup returns. With width 2 at chainage 100 and 4 at 200, x = 150 gives 2 + 2 * 50 /
  // 100 = 3. x is not clamped, so a position outside the interval extrapolates.
  const SfKorvaGradingSect* p = c ? pSfKorvaGradingSectPrev(c) : nullptr;
  if (!p) return kSfUndefinedD;
  // This also covers a break as predecessor, whose chainage is undefined: no value is blended
  // across a gap.
  if (!Defined(p->*F) || !Defined(c->*F) || !Defined(p->chainage) || !Defined(c->chainage)) return kSfUndefinedD;
  // Equal chainages would make the divisor below zero.
  if (boGeoEqual(p->chainage, c->chainage)) return p->*F;
  return p->*F + (c->*F - p->*F) * (x - p->chainage) / (c->chainage - p->chainage);
}

bool SideCovers(const DLinkList* side, double x) {
  for (auto* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s))
    if (pSfKorvaGradingSurfFindSectAt(s, x)) return true;
  return false;
}

// A section at x with the blast's elevation, no width and the slope.
void AddBlastSect(SfKorvaGradingSurf* s, double x, double depth, double slope) {
  // The insert places the section by chainage, so the surface stays in road order even when x is
  // not the largest chainage.
  SfKorvaGradingSect* c = pSfKorvaGradingSurfInsertSect(s, x);
  if (!c) return;
  c->elevation = depth;
  c->width = kSfUndefinedD;
  c->slope = slope;
}

// One side of a blast: continues the current surface or starts one.
void BlastSide(DLinkList* side, SfKorvaGradingSurf*& current, const SfDeepRockBlast* b, double slope) {
  // current is a reference to the caller's pointer, so a surface started here is continued by the
  // next blast on the same side.
  if (current) {
    // Blasts that meet share one section. For 0 to 50 with slope 0.1 and then 50 to 80 with slope
    // 0.2, the section at 50 takes slope 0.2 but keeps the elevation of the first blast, and a
    // section at 80 follows.
    SfKorvaGradingSect* c = pSfKorvaGradingSurfFindSectIncl(current, b->from);
    if (c && boGeoEqual(c->chainage, b->from)) c->slope = slope;
  } else {
    current = pSfKorvaGradingSurfAppend(side);
    if (!current) return;
    AddBlastSect(current, b->from, b->depth, slope);
  }
  AddBlastSect(current, b->to, b->depth, slope);
}

// A new section is zeroed and would count as a real one at chainage 0; the reset turns it into a
// break. A side without a surface yet gets none.
void AppendBreak(SfKorvaGradingSurf* s) {
  if (s) vSfKorvaGradingSectReset(pSfKorvaGradingSurfNewSect(s, nullptr));
}

}  // namespace

// ---- special gradings: table ----------------------------------------------------------------------

SfSpecialGradings* SfSpecialGradingsCreate() {
  // The list header comes from calloc, so the matching delete function must release it with free.
  auto* l = static_cast<SfSpecialGradings*>(std::calloc(1, sizeof(SfSpecialGradings)));
  if (l) vDLinkInit(l, sizeof(SfSpecialGradingChain), nullptr);
  return l;
}

void vSfSpecialGradingsDelete(SfSpecialGradings** l) {
  if (!l || !*l) return;
  vSfSpecialGradingsClear(*l);
  std::free(*l);
  *l = nullptr;
}

// The loop releases only the point lists and leaves the records linked, so stepping to the next
// record still works; the records go afterwards in one call.
void vSfSpecialGradingsClear(SfSpecialGradings* l) {
  if (!l) return;
  for (auto* r = pSfSpecialGradingFirst(l); r; r = pSfSpecialGradingChainNext(r)) FreeChain(r);
  vDLinkFreeAll(l);
}

// The test for the same table has to come before the clear, which would otherwise destroy the
// source. A record that cannot be allocated is skipped, because the chain copy ignores a null
// target.
void vSfSpecialGradingsCopy(void*, SfSpecialGradings* dst, const SfSpecialGradings* src) {
  if (!dst || !src || dst == src) return;
  vSfSpecialGradingsClear(dst);
  for (auto* r = pSfSpecialGradingFirst(src); r; r = pSfSpecialGradingChainNext(r))
    vSfSpecialGradingChainCopy(pSfSpecialGradingNewBefore(nullptr, dst, nullptr), r);
}

void vSfSpecialGradingsSort(SfSpecialGradings* l) { SfSpecialGradingRun::Sort(l); }

SfSpecialGradingChain* pSfSpecialGradingNewBefore(void*, SfSpecialGradings* l, SfSpecialGradingChain* before) {
  return SfSpecialGradingRun::NewBefore(l, before);
}

SfSpecialGradingChain* pSfSpecialGradingInsert(void*, SfSpecialGradings* l, double x) {
  return SfSpecialGradingRun::Insert(l, x);
}

// Membership is tested before the points are freed, so a record of another table, or null, is left
// alone.
void vSfSpecialGradingsRemove(SfSpecialGradings* l, SfSpecialGradingChain* r) {
  if (!InDList(l, r)) return;
  FreeChain(r);
  vDLinkDeleteObj(l, r);
}

// Only points and chainage are taken over; the link stays, so dst keeps its place in its own
// table. The points own nothing further, so copying the list elements is enough. Note that
// pDLinkCopy takes the source first.
void vSfSpecialGradingChainCopy(SfSpecialGradingChain* dst, const SfSpecialGradingChain* src) {
  if (!dst || !src || dst == src) return;
  vDLinkFreeAll(&dst->points);
  pDLinkCopy(&src->points, &dst->points, nullptr);
  dst->chainage = src->chainage;
}

// A null record is not a break and gives 0.
int boSfSpecialGradingChainIsBreak(const SfSpecialGradingChain* r) { return r && !Defined(r->chainage) ? 1 : 0; }

// ---- special gradings: points ---------------------------------------------------------------------

SfSpecialGradingPt* pSfSpecialGradingChainFirstPt(const SfSpecialGradingChain* r) {
  return r ? static_cast<SfSpecialGradingPt*>(r->points.first) : nullptr;
}

SfSpecialGradingPt* pSfSpecialGradingChainLastPt(const SfSpecialGradingChain* r) {
  return r ? static_cast<SfSpecialGradingPt*>(r->points.last) : nullptr;
}

SfSpecialGradingPt* pSfSpecialGradingPtNext(const SfSpecialGradingPt* p) { return NextD(p); }

SfSpecialGradingPt* pSfSpecialGradingPtPrev(const SfSpecialGradingPt* p) {
  return static_cast<SfSpecialGradingPt*>(pDLinkGetPrev(p));
}

SfSpecialGradingPt* pSfSpecialGradingChainNewPt(SfSpecialGradingChain* r, SfSpecialGradingPt* before) {
  return r ? static_cast<SfSpecialGradingPt*>(pDLinkAddObj(&r->points, before, nullptr)) : nullptr;
}

// Equal codes are passed over, so a new entry goes behind its duplicates. Adding 1 to the codes
// -2, 1, 3 puts it between the old 1 and 3; with no greater code it is appended.
// pSfSpecialGradingChainFindPt then still finds the older of the two.
SfSpecialGradingPt* pSfSpecialGradingChainAddPt(SfSpecialGradingChain* r, int code) {
  SfSpecialGradingPt* before = pSfSpecialGradingChainFirstPt(r);
  while (before && !(before->code > code)) before = NextD(before);
  SfSpecialGradingPt* p = pSfSpecialGradingChainNewPt(r, before);
  if (p) p->code = code;
  return p;
}

// p has to be an entry of r; unlike the record removal above, no membership test comes first.
void vSfSpecialGradingChainRemovePt(SfSpecialGradingChain* r, SfSpecialGradingPt* p) {
  if (r && p) vDLinkDeleteObj(&r->points, p);
}

SfSpecialGradingPt* pSfSpecialGradingChainFindPt(const SfSpecialGradingChain* r, int code) {
  for (auto* p = pSfSpecialGradingChainFirstPt(r); p; p = NextD(p))
    if (p->code == code) return p;
  return nullptr;
}

// The arguments are pointers to entry pointers, as when an array of pointers is sorted. The codes
// are compared rather than subtracted, since a difference of two large codes of opposite sign can
// overflow.
int iSfSpecialGradingPtCompare(const void* a, const void* b) {
  const int x = (*static_cast<const SfSpecialGradingPt* const*>(a))->code;
  const int y = (*static_cast<const SfSpecialGradingPt* const*>(b))->code;
  return x > y ? 1 : x == y ? 0 : -1;
}

// Counts from 0 and gives -1 for an entry that is not in this record.
int iSfSpecialGradingPtIndexOf(const SfSpecialGradingChain* r, const SfSpecialGradingPt* p) {
  int i = 0;
  for (auto* o = pSfSpecialGradingChainFirstPt(r); o; o = NextD(o), ++i)
    if (o == p) return i;
  return -1;
}

// Relies on ascending code order. For the codes -5, -2, 3, 7 the walk stops at 3, so the right
// side gives 3 and the left side -2. With only codes from 0 up, the left side gives null, as the
// first entry has no predecessor.
SfSpecialGradingPt* pSfSpecialGradingChainInnerPt(const SfSpecialGradingChain* r, int side) {
  SfSpecialGradingPt* f = pSfSpecialGradingChainFirstPt(r);
  while (f && f->code < 0) f = NextD(f);
  if (side == kSfSideRight) return f;
  if (side != kSfSideLeft) return nullptr;
  if (f) return pSfSpecialGradingPtPrev(f);
  // Without any code from 0 up the walk ran off the end, so the last entry is the innermost left
  // one, unless the list is empty.
  SfSpecialGradingPt* last = pSfSpecialGradingChainLastPt(r);
  return last && last->code < 0 ? last : nullptr;
}

// Outwards means towards smaller codes on the left and greater codes on the right. Starting from
// pSfSpecialGradingChainInnerPt, repeated calls visit one side from the middle to the edge.
SfSpecialGradingPt* pSfSpecialGradingPtOuter(const SfSpecialGradingPt* p, int side) {
  if (side == kSfSideLeft) return pSfSpecialGradingPtPrev(p);
  if (side == kSfSideRight) return pSfSpecialGradingPtNext(p);
  return nullptr;
}

// The reverse of the outer step. It does not stop at the middle: from the innermost point of one
// side it goes on to the other side.
SfSpecialGradingPt* pSfSpecialGradingPtInner(const SfSpecialGradingPt* p, int side) {
  if (side == kSfSideLeft) return pSfSpecialGradingPtNext(p);
  if (side == kSfSideRight) return pSfSpecialGradingPtPrev(p);
  return nullptr;
}

void vSfSpecialGradingPtGet(const SfSpecialGradingPt* p, int* code, double* depth, int* type, double* slope) {
  Put(code, iSfSpecialGradingPtGetCode(p));
  Put(depth, dSfSpecialGradingPtGetDepth(p));
  Put(type, iSfSpecialGradingPtGetType(p));
  Put(slope, dSfSpecialGradingPtGetSlope(p));
}

// Writing a new code does not move the entry, so the caller must keep the list in ascending code
// order.
void vSfSpecialGradingPtSet(SfSpecialGradingPt* p, int code, double depth, int type, double slope) {
  if (!p) return;
  p->code = code;
  p->depth = depth;
  p->type = type;
  p->slope = slope;
}

int boSfSpecialGradingValueAt(const SfSpecialGradings* l, double x, int code, double* depth, int* type, double* slope,
                              const SfSectionLine* line, const SfSectionPoint* point, int side) {
  // r closes the interval that holds x. A failed lookup needs no test of its own, because
  // searching a null record for the code gives null.
  const SfSpecialGradingChain* r = pSfSpecialGradingFindAt(l, x);
  const SfSpecialGradingPt* p = pSfSpecialGradingChainFindPt(r, code);
  if (!p) return 0;
  // q opens the interval. Once its point is found, q and r are both known to be non-null for the
  // reads below.
  const SfSpecialGradingChain* q = pSfSpecialGradingChainPrev(r);
  const SfSpecialGradingPt* qp = pSfSpecialGradingChainFindPt(q, code);
  if (!qp) return 0;
  // Types cannot be blended, and neither can a real depth with the undefined marker.
  if (p->type != qp->type || Defined(p->depth) != Defined(qp->depth)) return 0;
  if (boGeoEqual(q->chainage, r->chainage)) return 0;

  // With q at 100 and depth 1, r at 200 and depth 2, x = 125 gives t = 0.25 and a depth of 1.25.
  // If both depths are undefined, their difference is 0 and the result stays exactly undefined.
  const double t = (x - q->chainage) / (r->chainage - q->chainage);
  const double d = qp->depth + (p->depth - qp->depth) * t;
  // The skew correction is applied to each end before blending, so t weights corrected slopes.
  const double sp = dSfDesignSkewSlope(p->slope);
  const double sq = dSfDesignSkewSlope(qp->slope);
  // A slope that is undefined at either end stays undefined rather than being blended with -99999.
  double s = Defined(sp) && Defined(sq) ? sq + (sp - sq) * t : kSfUndefinedD;
  // The crossfall is added after blending. When it cannot be determined, the plain slope is still
  // returned and the call succeeds.
  if (p->type == 2 && line && point && Defined(s)) {
    const double crossfall = dSfSectPtSlopeOutward(line, point, side == kSfSideLeft ? 0 : 1);
    if (Defined(crossfall)) s += crossfall;
  }
  Put(depth, d);
  Put(type, p->type);
  Put(slope, s);
  return 1;
}

// ---- KORVA special gradings: table ----------------------------------------------------------------

SfKorvaGradings* SfKorvaGradingsCreate() {
  auto* k = static_cast<SfKorvaGradings*>(std::calloc(1, sizeof(SfKorvaGradings)));
  if (k) vSLinkInit(k, sizeof(SfKorvaGrading), nullptr);
  return k;
}

void vSfKorvaGradingsDelete(SfKorvaGradings** k) {
  if (!k || !*k) return;
  vSfKorvaGradingsClear(*k);
  std::free(*k);
  *k = nullptr;
}

// Three levels are emptied from the inside out: sections, then surfaces, then the layer records
// that hold both side lists.
void vSfKorvaGradingsClear(SfKorvaGradings* k) {
  if (!k) return;
  for (auto* g = pSfKorvaGradingFirst(k); g; g = pSfKorvaGradingNext(g)) FreeGrading(g);
  vSLinkFreeAll(k);
}

// The new records are appended, so the layer order of src carries over without sorting.
void vSfKorvaGradingsCopy(SfKorvaGradings* dst, const SfKorvaGradings* src) {
  if (!dst || !src || dst == src) return;
  vSfKorvaGradingsClear(dst);
  for (auto* g = pSfKorvaGradingFirst(src); g; g = pSfKorvaGradingNext(g))
    vSfKorvaGradingCopy(pSfKorvaGradingNewBefore(dst, nullptr), g);
}

// Only sections are reordered. Records keep their order, and so do surfaces, whose order matters
// to boSfKorvaGradingSurfIsLastAt.
void vSfKorvaGradingsSort(SfKorvaGradings* k) {
  for (auto* g = pSfKorvaGradingFirst(k); g; g = pSfKorvaGradingNext(g))
    for (DLinkList* side : {&g->left, &g->right})
      for (auto* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s)) vSfKorvaGradingSurfSortSects(s);
}

// The position is the caller's choice, so layer order holds only if before is chosen to fit, as
// pSfKorvaGradingAdd does. The codes are marked unset so that the readers with a default fall back
// to it.
SfKorvaGrading* pSfKorvaGradingNewBefore(SfKorvaGradings* k, SfKorvaGrading* before) {
  if (!k) return nullptr;
  auto* g = static_cast<SfKorvaGrading*>(pSLinkAddObj(k, before, nullptr));
  if (!g) return nullptr;
  vDLinkInit(&g->left, sizeof(SfKorvaGradingSurf), nullptr);
  vDLinkInit(&g->right, sizeof(SfKorvaGradingSurf), nullptr);
  vSfKorvaGradingInitCodes(g);
  return g;
}

// A record already present for the layer is not looked for, so a second call adds another one.
// Callers wanting a single record per layer search first, as the blast conversion does.
SfKorvaGrading* pSfKorvaGradingAdd(SfKorvaGradings* k, SfLayerId id) {
  const int number = iSfLayerIdGetNumber(id);
  SfKorvaGrading* g = pSfKorvaGradingNewBefore(k, SfKorvaGradingLayers::InsertPoint(k, number));
  if (!g) return nullptr;
  g->layerId = id;
  // Storing the codes makes them explicit; records of other layers keep them unset.
  if (number == kBlastLayerNumber) vSfKorvaGradingSetMinThickCodes(g, kMinThickCode);
  return g;
}

// Tested first, because freeing the surfaces already changes the record, whichever table it is in.
void vSfKorvaGradingsRemove(SfKorvaGradings* k, SfKorvaGrading* g) {
  if (!SfKorvaGradingLayers::Holds(k, g)) return;
  FreeGrading(g);
  vSLinkDeleteObj(k, g);
}

// The link is not copied, so dst stays where it is in its own table. The layer id does change, and
// dst is not moved to match the new number.
void vSfKorvaGradingCopy(SfKorvaGrading* dst, const SfKorvaGrading* src) {
  if (!dst || !src || dst == src) return;
  CopySurfs(&dst->left, &src->left);
  CopySurfs(&dst->right, &src->right);
  dst->layerId = src->layerId;
  dst->minThickLeft = src->minThickLeft;
  dst->minThickRight = src->minThickRight;
}

// The record, its layer id and its codes remain, so it can be filled again.
void vSfKorvaGradingClearSurfs(SfKorvaGrading* g) {
  if (g) FreeGrading(g);
}

void vSfKorvaGradingInitCodes(SfKorvaGrading* g) {
  if (!g) return;
  g->minThickLeft = kSfUndefined;
  g->minThickRight = kSfUndefined;
}

// The default is worked out on each call and not stored, so the field itself still reads as unset
// afterwards.
int iSfKorvaGradingGetMinThickLeftDef(const SfKorvaGrading* g) {
  const int c = iSfKorvaGradingGetMinThickLeft(g);
  return c == kSfUndefined ? iSfCodeFromDoubleSide(kMinThickCode, kSfSideLeft) : c;
}

int iSfKorvaGradingGetMinThickRightDef(const SfKorvaGrading* g) {
  const int c = iSfKorvaGradingGetMinThickRight(g);
  return c == kSfUndefined ? iSfCodeFromDoubleSide(kMinThickCode, kSfSideRight) : c;
}

void vSfKorvaGradingSetMinThickCodes(SfKorvaGrading* g, double value) {
  if (!g) return;
  g->minThickLeft = iSfCodeFromDoubleSide(value, kSfSideLeft);
  g->minThickRight = iSfCodeFromDoubleSide(value, kSfSideRight);
}

// Gives a writable list even from a const record, so one accessor serves both readers and code
// that adds or removes surfaces.
DLinkList* pSfKorvaGradingGetLeftSurfs(const SfKorvaGrading* g) { return g ? const_cast<DLinkList*>(&g->left) : nullptr; }

DLinkList* pSfKorvaGradingGetRightSurfs(const SfKorvaGrading* g) {
  return g ? const_cast<DLinkList*>(&g->right) : nullptr;
}

// ---- KORVA special gradings: surfaces -------------------------------------------------------------

SfKorvaGradingSurf* pSfKorvaGradingSurfFirst(const DLinkList* side) {
  return side ? static_cast<SfKorvaGradingSurf*>(side->first) : nullptr;
}

SfKorvaGradingSurf* pSfKorvaGradingSurfLast(const DLinkList* side) {
  return side ? static_cast<SfKorvaGradingSurf*>(side->last) : nullptr;
}

SfKorvaGradingSurf* pSfKorvaGradingSurfNext(const SfKorvaGradingSurf* s) { return NextD(s); }

SfKorvaGradingSurf* pSfKorvaGradingSurfPrev(const SfKorvaGradingSurf* s) {
  return static_cast<SfKorvaGradingSurf*>(pDLinkGetPrev(s));
}

SfKorvaGradingSurf* pSfKorvaGradingSurfAppend(DLinkList* side) { return NewSurf(side, nullptr); }

void vSfKorvaGradingSurfRemove(DLinkList* side, SfKorvaGradingSurf* s) {
  if (!InDList(side, s)) return;
  vDLinkFreeAll(&s->sects);
  vDLinkDeleteObj(side, s);
}

// The end flag and sections are replaced while the link stays, so dst keeps its place in its side
// list.
void vSfKorvaGradingSurfCopy(SfKorvaGradingSurf* dst, const SfKorvaGradingSurf* src) {
  if (!dst || !src || dst == src) return;
  vDLinkFreeAll(&dst->sects);
  pDLinkCopy(&src->sects, &dst->sects, nullptr);
  dst->end = src->end;
}

int iSfKorvaGradingSurfIndexOf(const DLinkList* side, const SfKorvaGradingSurf* s) {
  int i = 0;
  for (auto* o = pSfKorvaGradingSurfFirst(side); o; o = NextD(o), ++i)
    if (o == s) return i;
  return -1;
}

// Looks only at the surfaces behind s and does not check that s itself covers x.
int boSfKorvaGradingSurfIsLastAt(const SfKorvaGradingSurf* s, double x) {
  for (auto* o = pSfKorvaGradingSurfNext(s); o; o = NextD(o))
    if (pSfKorvaGradingSurfFindSectAt(o, x)) return 0;
  return 1;
}

// ---- KORVA special gradings: sections -------------------------------------------------------------

SfKorvaGradingSect* pSfKorvaGradingSurfFirstSect(const SfKorvaGradingSurf* s) {
  return s ? SfKorvaGradingSectRun::First(&s->sects) : nullptr;
}

SfKorvaGradingSect* pSfKorvaGradingSurfLastSect(const SfKorvaGradingSurf* s) {
  return s ? SfKorvaGradingSectRun::Last(&s->sects) : nullptr;
}

SfKorvaGradingSect* pSfKorvaGradingSurfNewSect(SfKorvaGradingSurf* s, SfKorvaGradingSect* before) {
  return s ? SfKorvaGradingSectRun::NewBefore(&s->sects, before) : nullptr;
}

SfKorvaGradingSect* pSfKorvaGradingSurfInsertSect(SfKorvaGradingSurf* s, double x) {
  SfKorvaGradingSect* c = s ? SfKorvaGradingSectRun::Insert(&s->sects, x) : nullptr;
  // An undefined x must leave no real values behind, so the reset sets every field to its unset
  // value.
  if (c && !Defined(x)) vSfKorvaGradingSectReset(c);
  return c;
}

void vSfKorvaGradingSurfRemoveSect(SfKorvaGradingSurf* s, SfKorvaGradingSect* c) {
  if (s) SfKorvaGradingSectRun::Remove(&s->sects, c);
}

// The assignment overwrites the link too, so dst's own is saved and put back. Otherwise dst would
// point at src's neighbours and its list would be broken.
void vSfKorvaGradingSectCopy(SfKorvaGradingSect* dst, const SfKorvaGradingSect* src) {
  if (!dst || !src || dst == src) return;
  const DLinkNode link = dst->link;
  *dst = *src;
  dst->link = link;
}

void vSfKorvaGradingSurfSortSects(SfKorvaGradingSurf* s) {
  if (s) SfKorvaGradingSectRun::Sort(&s->sects);
}

int iSfKorvaGradingSurfSectCount(const SfKorvaGradingSurf* s) { return s ? SfKorvaGradingSectRun::Count(&s->sects) : 0; }

int iSfKorvaGradingSectIndexOf(const SfKorvaGradingSurf* s, const SfKorvaGradingSect* c) {
  return s ? SfKorvaGradingSectRun::IndexOf(&s->sects, c) : -1;
}

int boSfKorvaGradingSectIsBreak(const SfKorvaGradingSect* c) { return c && !Defined(c->chainage) ? 1 : 0; }

// The link is left alone, so a section can become a break while it is in a list. The methods use
// -1 for none, unlike the other fields.
void vSfKorvaGradingSectReset(SfKorvaGradingSect* c) {
  if (!c) return;
  c->chainage = c->elevation = c->width = c->widthOffset = c->slope = kSfUndefinedD;
  c->value10 = c->value11 = c->beamSlope = kSfUndefinedD;
  c->widthCode = c->widthAlignId = kSfUndefined;
  c->widthMethod = c->slopeMethod = -1;
}

SfKorvaGradingSect* pSfKorvaGradingSurfFindSect(const SfKorvaGradingSurf* s, double x) {
  return s ? SfKorvaGradingSectFind::FindEqual(&s->sects, x) : nullptr;
}

SfKorvaGradingSect* pSfKorvaGradingSurfFindSectAt(const SfKorvaGradingSurf* s, double x) {
  return s ? SfKorvaGradingSectFind::FindAt(&s->sects, x) : nullptr;
}

SfKorvaGradingSect* pSfKorvaGradingSurfFindSectIncl(const SfKorvaGradingSurf* s, double x) {
  return s ? SfKorvaGradingSectFind::FindAtIncl(&s->sects, x) : nullptr;
}

double dSfKorvaGradingSectWidthAt(const SfKorvaGradingSect* c, double x) {
  return SectValueAt<&SfKorvaGradingSect::width>(c, x);
}

double dSfKorvaGradingSectSlopeAt(const SfKorvaGradingSect* c, double x) {
  return SectValueAt<&SfKorvaGradingSect::slope>(c, x);
}

double dSfKorvaGradingSectWidthOffsetAt(const SfKorvaGradingSect* c, double x) {
  return SectValueAt<&SfKorvaGradingSect::widthOffset>(c, x);
}

double dSfKorvaGradingSectBeamSlopeAt(const SfKorvaGradingSect* c, double x) {
  return SectValueAt<&SfKorvaGradingSect::beamSlope>(c, x);
}

// ---- KORVA special gradings: coverage -------------------------------------------------------------

int boSfKorvaGradingCoversAt(const SfKorvaGrading* g, double x, int side) {
  if (!g) return 0;
  // Any side other than both, left or right matches neither test and gives 0.
  if ((side == kSfSideBoth || side == kSfSideLeft) && SideCovers(&g->left, x)) return 1;
  if ((side == kSfSideBoth || side == kSfSideRight) && SideCovers(&g->right, x)) return 1;
  return 0;
}

int boSfKorvaGradingsCoverAt(const SfKorvaGradings* k, double x, int number, int side) {
  return boSfKorvaGradingCoversAt(pSfKorvaGradingFind(k, lSfLayerIdMake(1, number)), x, side);
}

// Surfaces count even when they hold no sections, so 1 does not mean that some chainage is
// covered.
int boSfKorvaGradingsHasSurfaces(const SfKorvaGradings* k, int number) {
  const SfKorvaGrading* g = pSfKorvaGradingFind(k, lSfLayerIdMake(1, number));
  return g && (g->left.first || g->right.first) ? 1 : 0;
}

int boSfKorvaGradingsUseAlignAt(const SfKorvaGradings* k, int alignId, double x, int* method4) {
  for (auto* g = pSfKorvaGradingFirst(k); g; g = pSfKorvaGradingNext(g))
    for (const DLinkList* side : {&g->left, &g->right})
      for (auto* s = pSfKorvaGradingSurfFirst(side); s; s = pSfKorvaGradingSurfNext(s)) {
        const SfKorvaGradingSect* c = pSfKorvaGradingSurfFindSectAt(s, x);
        if (!c || c->widthAlignId != alignId) continue;
        // Written at each section with the id, before the method is judged. A result of 1 leaves 1
        // for method 4 and 0 for method 3. Without any matching section nothing is written, so the
        // caller should set a starting value.
        Put(method4, c->widthMethod == 4 ? 1 : 0);
        if (c->widthMethod == 3 || c->widthMethod == 4) return 1;
      }
  return 0;
}

// ---- deep rock blasts -----------------------------------------------------------------------------

void vSfDesignBlastsToKorvaGrading(SfDesign* d, const SfDeepRockBlasts* blasts) {
  if (!d || !blasts) return;
  SfKorvaGradings* k = pSfDesignGetKorvaGradings(d);
  if (!k) {
    // A new table is attached to the design at once, so a later early return does not leave it
    // without an owner.
    if (!(k = SfKorvaGradingsCreate())) return;
    vSfDesignSetKorvaGradings(d, k);
  }
  const SfLayerId id = lSfLayerIdMake(1, kBlastLayerNumber);
  SfKorvaGrading* g = pSfKorvaGradingFind(k, id);
  // An existing record loses its surfaces but keeps its min-thickness codes; only a newly added
  // one gets the codes of layer 2.
  if (g)
    vSfKorvaGradingClearSurfs(g);
  else if (!(g = pSfKorvaGradingAdd(k, id)))
    return;

  // Each side starts without a surface, and the first blast with a slope on that side creates it.
  // A side that no blast gives a slope stays empty.
  SfKorvaGradingSurf* left = nullptr;
  SfKorvaGradingSurf* right = nullptr;
  for (const SfDeepRockBlast* b = pSfDeepRockBlastFirst(blasts); b; b = pSfDeepRockBlastNext(b)) {
    // All three values must be undefined for a break. A blast with a width but no slopes adds
    // neither a break nor a section.
    if (!Defined(b->width) && !Defined(b->slopeLeft) && !Defined(b->slopeRight)) {
      AppendBreak(left);
      AppendBreak(right);
      continue;
    }
    // The sides are independent: a blast with a slope on one side only leaves the other side's
    // surface as it was.
    if (Defined(b->slopeLeft)) BlastSide(&g->left, left, b, b->slopeLeft);
    if (Defined(b->slopeRight)) BlastSide(&g->right, right, b, b->slopeRight);
  }
}
