/*
 * Answers pavement thickness questions in two stages. The two thickness queries at a chainage let
 * Locate decide whether x lies in a section, between two sections or nowhere usable, then pick a
 * surface by number in each package found and read or sum its slots; interpolation works only on
 * those finished values. The largest-layer and under-median queries look up sections directly and
 * never interpolate. The cut antifreeze test takes only switches and a limit from the table and
 * sets them against key point heights. Nothing is kept between calls.
 */
#include "design/pavementquery.h"

#include "calc/keypoints.h"
#include "roaddb/sectionpoint.h"

namespace {

bool IsLeft(SfCode number) { return number < 0; }

bool IsSumMarker(double v) { return boGeoEqual(v, kSfPavementMarkLow) || boGeoEqual(v, kSfPavementMarkHigh); }

// Call this only once IsSumMarker has accepted v, because whatever is not near the low mark comes
// back as the high one. It returns the exact constant, dropping any rounding in the stored value.
double SumMarker(double v) { return boGeoEqual(v, kSfPavementMarkLow) ? kSfPavementMarkLow : kSfPavementMarkHigh; }

// Slot i of s, where 999999 is replaced by the same slot of the next surface inward for as long as
// there is one. Each step moves strictly inward in number, so the walk ends.
double Resolved(const SfPavementPackage* p, const SfPavementSurface* s, int i, const SfSectionLine* line) {
  double v = s->thickness[i];
  while (boGeoEqual(v, kSfPavementInherit)) {
    s = pSfPavementPackageSurfaceInward(p, s->number, line);
    // With no surface left inward, v stays 999999, so callers must test the result with
    // boSfPavementThicknessIsValue before adding it.
    if (!s) break;
    v = s->thickness[i];
  }
  return v;
}

// Where x lies among the sections of one kind, with the packages the value is read from.
struct Place {
  enum Kind { kNone, kInside, kBetween } kind = kNone;
  const SfPavementSection* before = nullptr;  // kBetween: the section ending before x
  const SfPavementSection* after = nullptr;   // kBetween: the section starting after x
  const SfPavementPackage* p = nullptr;       // kInside: the package; kBetween: the one before x
  const SfPavementPackage* pAfter = nullptr;  // kBetween: the package after x
};

// The pointers in the result may be used only as far as kind allows: kNone can come back with some
// of them set.
Place Locate(const SfPavement* t, double x, int kind) {
  Place w;
  if (const SfPavementSection* in = pSfPavementFindSection(t, x, kind)) {
    w.p = pSfPavementFindPackage(t, in->package);
    // A containing section without a package ends the search as kNone; neighbouring sections are
    // not tried in its place.
    if (w.p) w.kind = Place::kInside;
    return w;
  }
  w.after = pSfPavementSectionStartingAfter(t, x, kind);
  w.before = w.after ? pSfPavementSectionPrev(t, kind, w.after) : nullptr;
  // Before the first section or after the last there is only one neighbour at most, so nothing is
  // extrapolated and the place stays kNone.
  if (!w.before) return w;
  w.p = pSfPavementFindPackage(t, w.before->package);
  w.pAfter = pSfPavementFindPackage(t, w.after->package);
  if (w.p && w.pAfter) w.kind = Place::kBetween;
  return w;
}

}  // namespace

// ---- within a package -----------------------------------------------------------------------------

SfPavementSurface* pSfPavementPackageSurfaceInward(const SfPavementPackage* p, SfCode number,
                                                   const SfSectionLine* sectionLine) {
  if (!p) return nullptr;
  const bool left = IsLeft(number);
  SfPavementSurface* found = nullptr;
  // Without a line the nearest number wins: with surfaces -3, -2, -1 and 1, number -3 gives -2.
  // Number -1 reaches 1, which the side test at the end turns into null.
  if (!sectionLine) {
    if (left) {
      found = pSfPavementPackageFirstSurface(p);
      while (found && !(found->number > number)) found = pSfPavementSurfaceNext(found);
    } else {
      found = pSfPavementPackageLastSurface(p);
      while (found && !(found->number < number)) found = pSfPavementSurfacePrev(found);
    }
  } else if (left) {
    // A point code that has no surface in the package is passed over and the walk goes on, so the
    // order of the points, not the closeness of the numbers, decides which surface is taken.
    for (SfSectionPoint* pt = pSfSectLineGetFirstPt(sectionLine); pt && !found; pt = pSfSectPtGetNext(pt)) {
      const SfCode code = iSfSectPtGetCode(pt);
      if (code > number) found = pSfPavementPackageFindSurface(p, code);
    }
  } else {
    for (SfSectionPoint* pt = pSfSectLineGetLastPt(sectionLine); pt && !found; pt = pSfSectPtGetPrev(pt)) {
      const SfCode code = iSfSectPtGetCode(pt);
      if (code < number) found = pSfPavementPackageFindSurface(p, code);
    }
  }
  // Both searches can run across the centre line; this keeps a left surface from inheriting from a
  // right one and the reverse.
  return found && IsLeft(found->number) == left ? found : nullptr;
}

SfPavementSurface* pSfPavementPackageSurfaceFor(const SfPavementPackage* p, SfCode number,
                                                const SfSectionLine* sectionLine) {
  SfPavementSurface* s = pSfPavementPackageFindSurface(p, number);
  return s ? s : pSfPavementPackageSurfaceInward(p, number, sectionLine);
}

double dSfPavementSurfaceGetTotalThickness(const SfPavementPackage* p, const SfPavementSurface* s,
                                           const SfSectionLine* sectionLine) {
  if (!s) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < kSfPavementSlots; ++i) {
    const double v = Resolved(p, s, i, sectionLine);
    if (boSfPavementThicknessIsValue(v)) sum += v;
  }
  return sum;
}

double dSfPavementSurfaceGetThicknessTo(const SfPavementPackage* p, const SfPavementSurface* s, int index,
                                        const SfSectionLine* sectionLine) {
  if (!s || !boSfPavementSlotIsValid(index)) return 0.0;
  // The marker in the requested slot is tested first, so it wins over a different marker in an
  // earlier slot.
  if (IsSumMarker(s->thickness[index])) return SumMarker(s->thickness[index]);
  double sum = 0.0;
  for (int i = 0; i <= index; ++i) {
    // Markers are looked for in the surface's own slots, before inheritance. With slots 0.04,
    // 999999 and 0.2, index 2 and 0.08 in slot 1 of the next surface inward, the sum is 0.04 +
    // 0.08 + 0.2 = 0.32.
    if (IsSumMarker(s->thickness[i])) return SumMarker(s->thickness[i]);
    // Only real values add: an unresolved 999999, an undefined slot or a marker met further inward
    // adds nothing.
    const double v = Resolved(p, s, i, sectionLine);
    if (boSfPavementThicknessIsValue(v)) sum += v;
  }
  return sum;
}

double dSfPavementPackageLayerValue(const SfPavementPackage* p, int layerCode, SfCode number,
                                    const SfSectionLine* sectionLine) {
  if (!p || iSfCodeGetMajor(number) >= 4) return 0.0;
  const SfPavementSurface* s = pSfPavementPackageSurfaceFor(p, number, sectionLine);
  if (!s) return 0.0;
  const double v = dSfPavementSurfaceGetThicknessTo(p, s, iSfPavementLayerIndex(layerCode), sectionLine);
  return IsSumMarker(v) ? 0.0 : v;
}

// ---- at a chainage --------------------------------------------------------------------------------

double dSfPavementSurfThicknessAt(const SfPavement* t, double x, SfCode number, int kind,
                                  const SfSectionLine* sectionLine) {
  const Place w = Locate(t, x, kind);
  if (w.kind == Place::kInside) {
    const SfPavementSurface* s = pSfPavementPackageSurfaceFor(w.p, number, sectionLine);
    return dSfPavementSurfaceGetTotalThickness(w.p, s, sectionLine);
  }
  if (w.kind != Place::kBetween) return 0.0;
  const SfPavementSurface* sB = pSfPavementPackageSurfaceFor(w.p, number, sectionLine);
  const SfPavementSurface* sA = pSfPavementPackageSurfaceFor(w.pAfter, number, sectionLine);
  if (!sB && !sA) return 0.0;
  const double tB = dSfPavementSurfaceGetTotalThickness(w.p, sB, sectionLine);
  const double tA = dSfPavementSurfaceGetTotalThickness(w.pAfter, sA, sectionLine);
  // A surface missing on one side counts as thickness 0. From 0.6 at chainage 100 to 0 at 120, x =
  // 105 gives 0.45.
  return dGeoInterpolate(w.before->to, w.after->from, tB, tA, x);
}

double dSfPavementLayerThicknessAt(const SfPavement* t, double x, int layerCode, SfCode number, int kind,
                                   int /*ignored*/, int* outside, const SfSectionLine* sectionLine) {
  // Set before any return, so the caller's variable is written on every path.
  if (outside) *outside = 1;
  const int index = iSfPavementLayerIndex(layerCode);
  // The raw slot value; 0 for a missing surface and for a layer without a slot.
  auto slot = [index](const SfPavementSurface* s) {
    // Inheritance is not resolved here, unlike in the total thickness: a slot of 999999 is handed
    // back as 999999.
    return s && boSfPavementSlotIsValid(index) ? s->thickness[index] : 0.0;
  };
  const Place w = Locate(t, x, kind);
  if (w.kind == Place::kNone) return 0.0;
  // From here on a 0 caused by a missing surface or a layer without a slot still reports outside
  // as 0.
  if (outside) *outside = 0;
  if (w.kind == Place::kInside) return slot(pSfPavementPackageSurfaceFor(w.p, number, sectionLine));
  const SfPavementSurface* sB = pSfPavementPackageSurfaceFor(w.p, number, sectionLine);
  const SfPavementSurface* sA = pSfPavementPackageSurfaceFor(w.pAfter, number, sectionLine);
  if (!sB && !sA) return 0.0;
  const double vB = slot(sB);
  const double vA = slot(sA);
  // Special codes must not be blended: 999999 on both sides stays 999999, while 999999 against 0.1
  // gives 0.
  if (!boSfPavementThicknessIsValue(vB) || !boSfPavementThicknessIsValue(vA))
    return boGeoEqual(vB, vA) ? vB : 0.0;
  return dGeoInterpolate(w.before->to, w.after->from, vB, vA, x);
}

double dSfPavementMaxLayerThicknessAt(const SfPavement* t, double x, int layerCode, int kinds) {
  double best = kSfUndefinedD;
  const int index = iSfPavementLayerIndex(layerCode);
  if (!boSfPavementSlotIsValid(index)) return best;
  for (int kind : {0, 1}) {
    // Comparing the two tests for zero lets any nonzero kinds other than -1 select rock, so 5 acts
    // like 1.
    if (kinds != -1 && (kind == 0) != (kinds == 0)) continue;
    const SfPavementSection* in = pSfPavementFindSection(t, x, kind);
    const SfPavementPackage* p = in ? pSfPavementFindPackage(t, in->package) : nullptr;
    for (const SfPavementSurface* s = pSfPavementPackageFirstSurface(p); s; s = pSfPavementSurfaceNext(s)) {
      // The raw slot is enough: a value inherited by one surface belongs to another surface of the
      // same package, which this loop also visits.
      const double v = s->thickness[index];
      // While best is undefined, the first real value is taken whatever its size.
      if (boSfPavementThicknessIsValue(v) && (!boSfTableIsDefined(best) || v > best)) best = v;
    }
  }
  return best;
}

int boSfPavementUnderMedianAt(const SfPavement* t, double x, int layerCode, int kind) {
  const SfPavementSection* s = pSfPavementFindSection(t, x, kind);
  if (!s) s = pSfPavementSectionStartingAfter(t, x, kind);
  if (!s) return 0;
  return iSfPavementPackageUnderMedianOf(pSfPavementFindPackage(t, s->package), layerCode);
}

// ---- cut antifreeze -------------------------------------------------------------------------------

bool boSfPavementUseCutAntifreeze(const SfPavement* t, const SfSectionLine* sectionLine,
                                  const SfSectionLine* blastLine, const GrPolygonSet* polygons) {
  if (!t || !sectionLine || !polygons) return false;
  // The blast test comes first and can only answer true; if it fails, the filling test still
  // decides.
  if (blastLine && t->cutAfRockBlast &&
      boSfTableIsDefined(dSfXsBuildMinKeyPointHeightAboveLine(sectionLine, blastLine)))
    return true;
  if (!t->cutAfFilling || !boSfTableIsDefined(t->cutAfMinFill)) return false;
  // The comparison is strict: with a limit of 1.5, a least height of 1.5 gives false and 1.6 gives
  // true.
  return dSfXsBuildMinKeyPointHeightInPolygon(sectionLine, polygons) > t->cutAfMinFill;
}
