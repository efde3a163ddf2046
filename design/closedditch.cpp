/*
 * Keeps cross-section shapes per road layer in three nested lists, ditches holding sections and
 * sections holding points, and interpolates points between sections. Freeing and copying walk the
 * inner lists explicitly, because each ditch and section carries its own list head. Layer order
 * and lookup come from SfClosedDitchLayers, chainage order and lookup from SfClosedDitchSectRun
 * and SfClosedDitchSectFind. To read a shape, a caller finds the ditch and passes it to
 * boSfClosedDitchGetPtAt, which picks the interval around x and blends the points of equal
 * position.
 */
#include "design/closedditch.h"

#include <cstdlib>

namespace {

bool Defined(double v) { return boSfTableIsDefined(v); }

template <class T>
void Put(T* out, T v) {
  if (out) *out = v;
}

// The points go first, since their list heads lie inside the section records that the last call
// releases. The ditch itself stays, and vSfClosedDitchCopy adds new sections to the emptied list.
void FreeSects(SfClosedDitch* ditch) {
  for (auto* c = pSfClosedDitchFirstSect(ditch); c; c = pSfClosedDitchSectNext(c)) vDLinkFreeAll(&c->points);
  vDLinkFreeAll(&ditch->sects);
}

// Linear value at x between (cb, vb) and (cc, vc), taking vc when the chainages are equal; an
// undefined end value gives -99999 rather than a blend with it.
double Between(double x, double cb, double vb, double cc, double vc) {
  if (!Defined(vb) || !Defined(vc)) return kSfUndefinedD;
  // Equal chainages would make the divisor below zero or nearly so.
  if (boGeoEqual(cb, cc)) return vc;
  return vb + (vc - vb) * (x - cb) / (cc - cb);
}

}  // namespace

// ---- table ----------------------------------------------------------------------------------------

SfClosedDitches* SfClosedDitchesCreate() {
  auto* t = static_cast<SfClosedDitches*>(std::calloc(1, sizeof(SfClosedDitches)));
  if (t) vSLinkInit(t, sizeof(SfClosedDitch), nullptr);
  return t;
}

void vSfClosedDitchesDelete(SfClosedDitches** t) {
  if (!t || !*t) return;
  // The table block holds only the list head, so its ditches must be released before the block is.
  vSfClosedDitchesClear(*t);
  std::free(*t);
  *t = nullptr;
}

void vSfClosedDitchesClear(SfClosedDitches* t) {
  if (!t) return;
  for (auto* ditch = pSfClosedDitchFirst(t); ditch; ditch = pSfClosedDitchNext(ditch)) FreeSects(ditch);
  vSLinkFreeAll(t);
}

void vSfClosedDitchesCopy(SfClosedDitches* dst, const SfClosedDitches* src) {
  // Copying a table onto itself has to stop here, because the clear below would destroy the
  // source.
  if (!dst || !src || dst == src) return;
  vSfClosedDitchesClear(dst);
  for (auto* ditch = pSfClosedDitchFirst(src); ditch; ditch = pSfClosedDitchNext(ditch))
    vSfClosedDitchCopy(pSfClosedDitchNewBefore(dst, nullptr), ditch);
}

void vSfClosedDitchesSort(SfClosedDitches* t) {
  if (!t) return;
  vSfTableSortStable(t, &SfClosedDitchLayers::Compare);
  for (auto* ditch = pSfClosedDitchFirst(t); ditch; ditch = pSfClosedDitchNext(ditch)) vSfClosedDitchSortSects(ditch);
}

// ---- ditches --------------------------------------------------------------------------------------

SfClosedDitch* pSfClosedDitchNewBefore(SfClosedDitches* t, SfClosedDitch* before) {
  if (!t) return nullptr;
  auto* ditch = static_cast<SfClosedDitch*>(pSLinkAddObj(t, before, nullptr));
  // The list needs its record size before a section can be added. The layer id is left to the
  // caller: pSfClosedDitchAdd sets it and vSfClosedDitchCopy takes it from the source.
  if (ditch) vDLinkInit(&ditch->sects, sizeof(SfClosedDitchSect), nullptr);
  return ditch;
}

// With layer numbers 1, 2, 2, 5, a new ditch numbered 2 lands between the second 2 and the 5. No
// search for an existing ditch is made, so adding the same id twice gives two ditches.
SfClosedDitch* pSfClosedDitchAdd(SfClosedDitches* t, SfLayerId id) {
  SfClosedDitch* ditch =
      pSfClosedDitchNewBefore(t, SfClosedDitchLayers::InsertPoint(t, iSfLayerIdGetNumber(id)));
  if (ditch) ditch->layerId = id;
  return ditch;
}

SfClosedDitch* pSfClosedDitchFindForBuild(const SfClosedDitches* t, SfLayerId id) {
  if (SfClosedDitch* own = pSfClosedDitchFind(t, id)) return own;
  if (iSfLayerIdGetKind(id) != 3) return nullptr;
  // For kind 3, number 4, this looks up kind 1, number 4.
  return pSfClosedDitchFind(t, lSfLayerIdMake(1, iSfLayerIdGetNumber(id)));
}

void vSfClosedDitchesRemove(SfClosedDitches* t, SfClosedDitch* ditch) {
  // Membership is tested before anything is freed, so a ditch that belongs to another table keeps
  // its sections.
  if (!SfClosedDitchLayers::Holds(t, ditch)) return;
  FreeSects(ditch);
  vSLinkDeleteObj(t, ditch);
}

// dst keeps its place in its table even when it receives a different layer id, so the caller has
// to restore the ascending order, for instance with vSfClosedDitchesSort.
void vSfClosedDitchCopy(SfClosedDitch* dst, const SfClosedDitch* src) {
  if (!dst || !src || dst == src) return;
  FreeSects(dst);
  for (auto* c = pSfClosedDitchFirstSect(src); c; c = pSfClosedDitchSectNext(c))
    vSfClosedDitchSectCopy(pSfClosedDitchNewSect(dst, nullptr), c);
  dst->layerId = src->layerId;
}

void vSfClosedDitchClearSects(SfClosedDitch* ditch) {
  if (ditch) FreeSects(ditch);
}

// ---- sections -------------------------------------------------------------------------------------

SfClosedDitchSect* pSfClosedDitchFirstSect(const SfClosedDitch* ditch) {
  return ditch ? SfClosedDitchSectRun::First(&ditch->sects) : nullptr;
}

SfClosedDitchSect* pSfClosedDitchLastSect(const SfClosedDitch* ditch) {
  return ditch ? SfClosedDitchSectRun::Last(&ditch->sects) : nullptr;
}

SfClosedDitchSect* pSfClosedDitchNewSect(SfClosedDitch* ditch, SfClosedDitchSect* before) {
  return ditch ? SfClosedDitchSectRun::NewBefore(&ditch->sects, before) : nullptr;
}

SfClosedDitchSect* pSfClosedDitchInsertSect(SfClosedDitch* ditch, double x) {
  return ditch ? SfClosedDitchSectRun::Insert(&ditch->sects, x) : nullptr;
}

void vSfClosedDitchRemoveSect(SfClosedDitch* ditch, SfClosedDitchSect* c) {
  // A negative index means that c is not a section of this ditch; its points must then stay
  // untouched.
  if (!ditch || SfClosedDitchSectRun::IndexOf(&ditch->sects, c) < 0) return;
  vDLinkFreeAll(&c->points);
  vDLinkDeleteObj(&ditch->sects, c);
}

// The link is not copied, so dst stays where it is in its own list, and a changed chainage may
// call for vSfClosedDitchSortSects.
void vSfClosedDitchSectCopy(SfClosedDitchSect* dst, const SfClosedDitchSect* src) {
  if (!dst || !src || dst == src) return;
  vDLinkFreeAll(&dst->points);
  pDLinkCopy(&src->points, &dst->points, nullptr);
  dst->chainage = src->chainage;
  dst->elevMode = src->elevMode;
}

void vSfClosedDitchSortSects(SfClosedDitch* ditch) {
  if (ditch) SfClosedDitchSectRun::Sort(&ditch->sects);
}

SfClosedDitchSect* pSfClosedDitchFindSect(const SfClosedDitch* ditch, double x) {
  return ditch ? SfClosedDitchSectFind::FindEqual(&ditch->sects, x) : nullptr;
}

// The section found is the one that closes the interval around x; boSfClosedDitchGetPtAt takes its
// predecessor as the opening one.
SfClosedDitchSect* pSfClosedDitchFindSectAt(const SfClosedDitch* ditch, double x) {
  return ditch ? SfClosedDitchSectFind::FindAt(&ditch->sects, x) : nullptr;
}

int iSfClosedDitchSectCount(const SfClosedDitch* ditch) {
  return ditch ? SfClosedDitchSectRun::Count(&ditch->sects) : 0;
}

int iSfClosedDitchSectIndexOf(const SfClosedDitch* ditch, const SfClosedDitchSect* c) {
  return ditch ? SfClosedDitchSectRun::IndexOf(&ditch->sects, c) : -1;
}

int boSfClosedDitchSectIsBreak(const SfClosedDitchSect* c) { return c && !Defined(c->chainage) ? 1 : 0; }

// With sections at 0, 10, a break, 20 and 30, a call on 30 steps back to 20, stops at the break
// and then sets 20 and 30. A call on the break changes that section alone.
void vSfClosedDitchSectSetRunElevMode(SfClosedDitchSect* c, int mode) {
  if (!c || !Defined(c->chainage)) {
    if (c) c->elevMode = mode;
    return;
  }
  SfClosedDitchSect* first = c;
  for (SfClosedDitchSect* p = pSfClosedDitchSectPrev(first); p && Defined(p->chainage); p = pSfClosedDitchSectPrev(p))
    first = p;
  for (SfClosedDitchSect* s = first; s && Defined(s->chainage); s = pSfClosedDitchSectNext(s)) s->elevMode = mode;
}

// ---- points ---------------------------------------------------------------------------------------

SfClosedDitchPt* pSfClosedDitchSectFirstPt(const SfClosedDitchSect* c) {
  return c ? static_cast<SfClosedDitchPt*>(c->points.first) : nullptr;
}

SfClosedDitchPt* pSfClosedDitchSectLastPt(const SfClosedDitchSect* c) {
  return c ? static_cast<SfClosedDitchPt*>(c->points.last) : nullptr;
}

SfClosedDitchPt* pSfClosedDitchPtNext(const SfClosedDitchPt* p) { return static_cast<SfClosedDitchPt*>(pDLinkGetNext(p)); }

SfClosedDitchPt* pSfClosedDitchPtPrev(const SfClosedDitchPt* p) { return static_cast<SfClosedDitchPt*>(pDLinkGetPrev(p)); }

SfClosedDitchPt* pSfClosedDitchSectAppendPt(SfClosedDitchSect* c) {
  return c ? static_cast<SfClosedDitchPt*>(pDLinkAddObj(&c->points, nullptr, nullptr)) : nullptr;
}

// p must be a point of c: unlike the removal of ditches and sections, this does not test
// membership.
void vSfClosedDitchSectRemovePt(SfClosedDitchSect* c, SfClosedDitchPt* p) {
  if (c && p) vDLinkDeleteObj(&c->points, p);
}

SfClosedDitchPt* pSfClosedDitchSectNthPt(const SfClosedDitchSect* c, int n) {
  return c ? static_cast<SfClosedDitchPt*>(pDLinkGetNth(&c->points, n)) : nullptr;
}

// Compares addresses, not coordinates, so two points with equal values keep distinct indexes.
int iSfClosedDitchSectGetPtIndex(const SfClosedDitchSect* c, const SfClosedDitchPt* p) {
  int i = 0;
  for (auto* o = pSfClosedDitchSectFirstPt(c); o; o = pSfClosedDitchPtNext(o), ++i)
    if (o == p) return i;
  return -1;
}

// Only the coordinates are taken over; dst keeps its neighbours.
void vSfClosedDitchPtCopy(SfClosedDitchPt* dst, const SfClosedDitchPt* src) {
  if (!dst || !src) return;
  dst->distance = src->distance;
  dst->elevation = src->elevation;
}

int boSfClosedDitchGetPtAt(const SfClosedDitch* ditch, double x, int n, double* distance, double* elevation) {
  Put(distance, kSfUndefinedD);
  Put(elevation, kSfUndefinedD);
  const SfClosedDitchSect* c = pSfClosedDitchFindSectAt(ditch, x);
  const SfClosedDitchSect* b = c ? pSfClosedDitchSectPrev(c) : nullptr;
  const SfClosedDitchPt* pc = pSfClosedDitchSectNthPt(c, n);
  const SfClosedDitchPt* pb = pSfClosedDitchSectNthPt(b, n);
  // Sections may differ in point count: with 4 and 3 points, n = 3 exists in only one of them and
  // the result is 0.
  if (!pc || !pb) return 0;
  // For sections at 100 and 120 with distances 2.0 and 3.0 and elevations 50 and 48, x = 105 lies
  // a quarter of the way along and gives 2.25 and 49.5.
  const double d = Between(x, b->chainage, pb->distance, c->chainage, pc->distance);
  const double e = Between(x, b->chainage, pb->elevation, c->chainage, pc->elevation);
  Put(distance, d);
  Put(elevation, e);
  return Defined(d) && Defined(e) ? 1 : 0;
}
