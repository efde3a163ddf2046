// Vertical alignments: points, life cycle, curves and heights.
#include "roaddb/verline.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "foundation/message.h"
#include "roaddb/alignstation.h"
#include "roaddb/diffalt.h"

namespace {

// Builds and evaluates the height profile of an alignment as a linked list of points. Adding a
// point stores its given values; a forward pass then derives grades, tangent points and arc
// centres in place. The height lookup and the crest test read those derived fields without
// checking that they are current, so curves must be recalculated after points change and before
// heights are asked for. The value -99999.0 stands for an undefined height or grade, and the range
// functions skip it as they widen their limits.
constexpr double kUndefined = -99999.0;
constexpr double kSteepGrade = 1e6;        // grade of a step that does not advance
constexpr double kMinStep = 1e-12;         // smallest chainage step with a grade of its own
constexpr double kJoinChain = 0.01;        // a curve joins the previous one within this chainage
constexpr double kJoinHeight = 0.0005;     // and this height
constexpr double kBeforeFirst = 0.001;     // evaluation before the first point
constexpr double kPastLastLine = 0.001;    // after the last point on the grade line
constexpr double kPastLastHeight = 0.01;   // after the last point as its height
constexpr double kMinCurveLength = 0.001;  // shorter curves are evaluated as the grade lines
constexpr double kCircleReach = 10000.0;   // half length of the vertical line cut with a circle

GeoPoint2d at(double chain, double height) { return {chain, height}; }

// A point without curve: both tangent points on the angle point.
void resetCurve(SfVerLinePoint* p) {
  // The given radius and length are wiped too, so a curve set on an end point is gone after
  // calcCurves, even if a later insertion makes that point an interior one.
  p->t1Chain = p->t2Chain = p->chain;
  p->t1Height = p->t2Height = p->height;
  p->curveType = kSfVerCurveNone;
  p->curveLength = 0.0;
  p->radius = 0.0;
}

// Starts at the second point, so a previous point exists for each step and the first point's grade
// is left alone.
void calcGrades(SfVerLine* verLine, bool keepFixed) {
  for (SfVerLinePoint* p = pSfVerLinePointNext(pSfVerLineGetFirst(verLine)); p; p = pSfVerLinePointNext(p)) {
    if (keepFixed && (p->flags & kSfVerFixedGrade)) continue;
    const SfVerLinePoint* a = pSfVerLinePointPrev(p);
    const double dx = p->chain - a->chain;
    // The test also catches steps that run backwards, not just zero ones, and gives a positive
    // grade even where the height drops. Otherwise (0, 10) to (100, 12) gives 0.02.
    p->grade = dx <= kMinStep ? kSteepGrade : (p->height - a->height) / dx;
  }
}

// One pass from first to last: the previous point's end is already final when a curve is checked
// against it, while the next point's tangent points may still be stale, so only its angle point
// serves as a limit.
int calcCurves(SfVerLine* verLine, std::vector<double>* adjusted) {
  SfVerLinePoint* first = pSfVerLineGetFirst(verLine);
  if (!first || !pSfVerLinePointNext(first)) return 2;
  // Must come before the loop, because the parabola, the circle's turning side and the crest test
  // compare this point's grade with the next one's.
  vSfVerLineCalcGrades(verLine);
  int result = 0;
  for (SfVerLinePoint* p = first; p; p = pSfVerLinePointNext(p)) {
    SfVerLinePoint* prev = pSfVerLinePointPrev(p);
    SfVerLinePoint* next = pSfVerLinePointNext(p);
    if (!prev || !next || p->curveType == kSfVerCurveNone ||
        (p->curveType == kSfVerCurveParabola && p->curveLength == 0.0) ||
        (p->curveType != kSfVerCurveParabola && p->radius == 0.0)) {
      resetCurve(p);
      continue;
    }
    // A curve that cannot be built keeps its tangent points on the angle point rather than on
    // whatever an earlier computation or the zero-filled record left there.
    p->t1Chain = p->t2Chain = p->chain;
    p->t1Height = p->t2Height = p->height;
    bool ok;
    if (p->curveType == kSfVerCurveParabola) {
      ok = boSfVerLinePointCalcParabola(p);
    } else {
      // A type that is neither none nor parabola is treated as a circle and stored as such.
      p->curveType = kSfVerCurveCircle;
      ok = boSfVerLinePointCalcCircle(p);
    }
    bool needs = !ok;
    // The curve may not run past the next angle point. With the next point at 300 and a computed
    // end at 320, the end is pulled back to 300 at that point's height.
    if (p->t2Chain > next->chain) {
      p->t2Chain = next->chain;
      p->t2Height = next->height;
      needs = true;
    }
    if (prev->t2Chain > p->t1Chain) {
      // Overlapping the previous curve: start where it ends; a near join counts as no adjustment.
      needs = !(std::fabs(p->t1Chain - prev->t2Chain) < kJoinChain &&
                std::fabs(p->t1Height - prev->t2Height) < kJoinHeight);
      // A near join is moved as well, so both curves share one point, but its centre and length
      // are not refitted.
      p->t1Chain = prev->t2Chain;
      p->t1Height = prev->t2Height;
    }
    if (!needs) continue;
    // The pass goes on after an adjustment, since later curves depend on where this one ends.
    result = 1;
    if (adjusted) adjusted->push_back(p->chain);
    // The stored radius carries no side, so the sign passed on tells crest (positive) from sag
    // (negative).
    const double r = boSfVerLinePointIsCrest(p) ? p->radius : -p->radius;
    const GeoPoint2d t1 = at(p->t1Chain, p->t1Height), t2 = at(p->t2Chain, p->t2Height);
    GeoPoint2d centre{};
    const bool fits = boGeoArcCentre(&t1, &t2, r, false, &centre);
    p->centreChain = centre.x;
    p->centreHeight = centre.y;
    if (fits) {
      // Arc length is the angle between the two radii times the radius: 0.04 radians at radius
      // 5000 gives 200.
      p->curveLength =
          std::fabs(dGeoAngleDiff(dGeoBearing(&centre, &t1), dGeoBearing(&centre, &t2))) * std::fabs(p->radius);
    }
  }
  return result;
}

}  // namespace

SfVerLine* SfVerLineCreate() {
  // Zero-filling leaves the owner and the table null, which the copy relies on when it decides
  // whether to create a table.
  auto* v = static_cast<SfVerLine*>(std::calloc(1, sizeof(SfVerLine)));
  if (v) vDLinkInit(&v->points, sizeof(SfVerLinePoint), nullptr);
  return v;
}

void vSfVerLineFree(SfVerLine** verLine) {
  if (!verLine || !*verLine) return;
  SfVerLine* v = *verLine;
  // The table and the points go before the record, because the pointer and the list head lie
  // inside it. The owner is a back reference and is left alone.
  vSfDiffAltFree(&v->diffAlt);
  vDLinkFreeAll(&v->points);
  std::free(v);
  *verLine = nullptr;
}

void vSfVerLineCopy(SfVerLine* target, const SfVerLine* source) {
  // Copying onto itself has to stop here, as the next step would free the very points to be
  // copied.
  if (!target || !source || target == source) return;
  // Pointers to the target's former points are invalid from here on.
  vDLinkFreeAll(&target->points);
  pDLinkCopy(&source->points, &target->points, nullptr);
  target->owner = source->owner;
  if (source->diffAlt) {
    if (!target->diffAlt) target->diffAlt = SfDiffAltCreate();
    vSfDiffAltCopy(target->diffAlt, source->diffAlt);
  }
}

SfVerLinePoint* pSfVerLineGetFirst(const SfVerLine* verLine) {
  return verLine ? static_cast<SfVerLinePoint*>(verLine->points.first) : nullptr;
}

SfVerLinePoint* pSfVerLineGetLast(const SfVerLine* verLine) {
  return verLine ? static_cast<SfVerLinePoint*>(verLine->points.last) : nullptr;
}

SfVerLinePoint* pSfVerLinePointNext(const SfVerLinePoint* point) {
  // The link is the first member of the point, so the point and its list node share one address.
  return static_cast<SfVerLinePoint*>(pDLinkGetNext(point));
}

SfVerLinePoint* pSfVerLinePointPrev(const SfVerLinePoint* point) {
  return static_cast<SfVerLinePoint*>(pDLinkGetPrev(point));
}

int iSfVerLineCount(const SfVerLine* verLine) { return verLine ? iDLinkCount(&verLine->points) : 0; }

SfVerLinePoint* pSfVerLineAddPoint(SfVerLine* verLine, double chain, double height, double radius,
                                   double curveLength) {
  return pSfVerLineInsertPointBefore(verLine, nullptr, chain, height, radius, curveLength);
}

SfVerLinePoint* pSfVerLineInsertPointBefore(SfVerLine* verLine, SfVerLinePoint* before, double chain,
                                            double height, double radius, double curveLength) {
  if (!verLine) return nullptr;
  // Neither chainage order nor duplicates are checked here; the caller picks the right place. A
  // null result passes through pSfVerLinePointSet and comes back as null.
  auto* p = static_cast<SfVerLinePoint*>(pDLinkAddObj(&verLine->points, before, nullptr));
  return pSfVerLinePointSet(p, chain, height, radius, curveLength);
}

// Grade, tangent points and centre are not touched, so they stay stale until the curves are
// calculated.
SfVerLinePoint* pSfVerLinePointSet(SfVerLinePoint* point, double chain, double height, double radius,
                                   double curveLength) {
  if (!point) return nullptr;
  point->chain = chain;
  point->height = height;
  point->flags = 0;
  point->curveType = kSfVerCurveNone;
  point->curveLength = curveLength;
  point->radius = radius;
  // Length takes precedence over radius: length 80 with radius 2000 becomes a parabola, and the
  // 2000 is dropped until the curve calculation derives a new radius.
  if (!boGeoEqual(curveLength, 0.0)) {
    point->curveType = kSfVerCurveParabola;
    point->radius = 0.0;
  } else if (!boGeoEqual(radius, 0.0)) {
    point->curveType = kSfVerCurveCircle;
    point->curveLength = 0.0;
  }
  return point;
}

// ---------------------------------------------------------------------------------------------------
// Grades and curves

void vSfVerLineCalcGrades(SfVerLine* verLine) { calcGrades(verLine, false); }

// Fixed grades last only until the next curve calculation, which recomputes the flagged ones as
// well.
void vSfVerLineCalcFreeGrades(SfVerLine* verLine) { calcGrades(verLine, true); }

int iSfVerLineCalcCurves(SfVerLine* verLine) { return calcCurves(verLine, nullptr); }

int iSfVerLineCalcCurvesListing(SfVerLine* verLine, std::vector<double>& adjusted) {
  return calcCurves(verLine, &adjusted);
}

// The list starts empty, so it holds chainages exactly when the result is 1; result 2 returns
// before anything is added.
SfVerLineCurvesReport SfVerLineCalcCurvesReport(SfVerLine* verLine) {
  SfVerLineCurvesReport report{0, {}};
  report.result = iSfVerLineCalcCurvesListing(verLine, report.chains);
  return report;
}

std::string FormatChainList(const std::vector<double>& chains) {
  std::string text;
  for (double chain : chains) {
    // Formatted values are not empty, so empty text means the first value: 10 and 25.5 give
    // "10.000, 25.500".
    if (!text.empty()) text += ", ";
    text += fmt::format("{:.3f}", chain);
  }
  return text;
}

// The centre lies at distance r from both grade lines, so it is found where the two lines, each
// shifted sideways by r, cross. Grades must be current, since they decide the side.
bool boSfVerLinePointCalcCircle(SfVerLinePoint* point) {
  if (!point) return false;
  // Done before the neighbour test, so the radius ends up positive even when the fillet fails.
  point->radius = std::fabs(point->radius);
  const SfVerLinePoint* a = pSfVerLinePointPrev(point);
  const SfVerLinePoint* b = pSfVerLinePointNext(point);
  if (!a || !b) return false;
  const double r = point->radius;
  // A crest turns clockwise: the grade lines move below themselves, a sag's above.
  const double s = point->grade > b->grade ? -1.0 : 1.0;
  const GeoPoint2d pa = at(a->chain, a->height), pp = at(point->chain, point->height), pb = at(b->chain, b->height);
  const double dir1 = dGeoBearing(&pa, &pp);
  const double dir2 = dGeoBearing(&pp, &pb);
  GeoPoint2d a1 = pa, p1 = pp, p2 = pp, b2 = pb;
  vGeoPoint2dMovePolar(&a1, r, dir1 + s * kGeoHalfPi);
  vGeoPoint2dMovePolar(&p1, r, dir1 + s * kGeoHalfPi);
  vGeoPoint2dMovePolar(&p2, r, dir2 + s * kGeoHalfPi);
  vGeoPoint2dMovePolar(&b2, r, dir2 + s * kGeoHalfPi);
  // Both directions are turned by the same quarter, so the difference is simply the change of
  // direction between the grade lines.
  point->curveLength = std::fabs(dGeoAngleDiff(dir1 - s * kGeoHalfPi, dir2 - s * kGeoHalfPi)) * r;
  GeoPoint2d centre{};
  // Grade lines that run straight on have parallel offsets and no crossing, so no fillet exists.
  if (!boGeoLinesIntersect(&a1, &p1, &p2, &b2, &centre)) return false;
  point->centreChain = centre.x;
  point->centreHeight = centre.y;
  // Going back from the centre by r, opposite to the offset, lands on the grade lines. For a crest
  // at chainage 200 with grades 0.02 and -0.02 and radius 5000, the tangent points fall near 100
  // and 300.
  GeoPoint2d t1 = centre, t2 = centre;
  vGeoPoint2dMovePolar(&t1, r, dir1 - s * kGeoHalfPi);
  vGeoPoint2dMovePolar(&t2, r, dir2 - s * kGeoHalfPi);
  point->t1Chain = t1.x;
  point->t1Height = t1.y;
  point->t2Chain = t2.x;
  point->t2Height = t2.y;
  point->curveType = kSfVerCurveCircle;
  return true;
}

bool boSfVerLinePointCalcParabola(SfVerLinePoint* point) {
  const SfVerLinePoint* b = pSfVerLinePointNext(point);
  if (!point || !b) return false;
  const double change = std::fabs(point->grade - b->grade);
  // Equal grades need no curve and would make the radius below a division by zero.
  if (change == 0.0) return false;
  // The length is measured along the chainage, half to either side. Point (100, 20) with length 80
  // and grades 0.03 and -0.01 gives tangent points (60, 18.8) and (140, 19.6) and radius 80 / 0.04
  // = 2000.
  const double half = point->curveLength / 2.0;
  point->curveType = kSfVerCurveParabola;
  point->t1Chain = point->chain - half;
  point->t1Height = point->height - point->grade * half;
  point->t2Chain = point->chain + half;
  point->t2Height = point->height + b->grade * half;
  point->radius = point->curveLength / change;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Heights

double dSfVerLineCalcHeight(const SfVerLine* verLine, double chain, double* grade) {
  // Set first, so that the early returns below leave the grade undefined.
  if (grade) *grade = kUndefined;
  const SfVerLinePoint* first = pSfVerLineGetFirst(verLine);
  if (!first || first->chain - kBeforeFirst > chain) return kUndefined;
  // Looks for the point that ends the step. Comparing with the curve's end rather than the angle
  // point keeps the second half of a curve with its own point.
  const SfVerLinePoint* p = pSfVerLinePointNext(first);
  while (p && !(chain <= p->t2Chain)) p = pSfVerLinePointNext(p);
  if (!p) {
    const SfVerLinePoint* last = pSfVerLineGetLast(verLine);
    // With the last point at 500 and no curve there, 500.0005 continues the grade line, 500.005
    // returns the last height with an undefined grade, and 500.02 is undefined. A single point has
    // no grade line, so just its height can apply.
    if (last != first && std::fabs(chain - last->t2Chain) <= kPastLastLine) {
      p = last;
    } else {
      return std::fabs(last->chain - chain) < kPastLastHeight ? last->height : kUndefined;
    }
  }
  const SfVerLinePoint* a = pSfVerLinePointPrev(p);
  const SfVerLinePoint* b = pSfVerLinePointNext(p);
  // Height on the incoming grade line, which also serves chainages just before the first point.
  double height = a->height + (chain - a->chain) * p->grade;
  if (grade) *grade = p->grade;
  if (!(p->t1Chain <= chain && chain <= p->t2Chain && p->curveLength > kMinCurveLength) || !b) return height;
  if (p->curveType == kSfVerCurveParabola) {
    const double d = chain - p->t1Chain;
    // Starts on the incoming grade and bends by the grade change over the length. In the parabola
    // worked out above, chainage 100 gives d = 40 and 18.8 + 1.2 - 0.4 = 19.6.
    return p->t1Height + p->grade * d + (b->grade - p->grade) * d * d / (2.0 * p->curveLength);
  }
  // A vertical line at the chainage cuts the full circle twice; one of the crossings lies on the
  // curve.
  const GeoPoint2d low = at(chain, p->height - kCircleReach), high = at(chain, p->height + kCircleReach);
  const GeoPoint2d centre = at(p->centreChain, p->centreHeight);
  GeoPoint2d down{}, up{};
  if (iGeoLineCircleIntersect(&low, &high, &centre, std::fabs(p->radius), &down, &up) != 2) return kUndefined;
  // A crest has its centre below, so the curve is the upper crossing; a sag takes the lower one.
  height = p->grade > b->grade ? up.y : down.y;
  if (grade) {
    // The tangent is perpendicular to the radius: 100 before the centre and 5000 above it gives
    // 100 / 5000 = 0.02. Level with the centre the tangent is vertical and has no grade.
    const double rise = height - p->centreHeight;
    *grade = boGeoEqual(rise, 0.0) ? kUndefined : -(chain - p->centreChain) / rise;
  }
  return height;
}

bool boSfVerLinePointIsCrest(const SfVerLinePoint* point) {
  if (!point) return false;
  const SfVerLinePoint* next = pSfVerLinePointNext(point);
  // The change decides, not the direction: grades 0.01 then 0.03 climb throughout yet form a sag.
  // Equal grades are no crest.
  return next ? point->grade > next->grade : point->grade > 0.0;
}

int iSfVerLinePointCompare(const void* a, const void* b) {
  const double ca = (*static_cast<const SfVerLinePoint* const*>(a))->chain;
  const double cb = (*static_cast<const SfVerLinePoint* const*>(b))->chain;
  // Compared rather than subtracted, since a difference of 0.4 converted to int would count as
  // equal.
  if (ca > cb) return 1;
  return ca == cb ? 0 : -1;
}

// Works on a copy so that a failed calculation leaves the original untouched. With fewer than two
// points the calculation returns 2, so nothing is shifted and the warning appears.
void vSfVerLineShiftHeights(SfVerLine* verLine, double dh) {
  if (!verLine) return;
  SfVerLine* copy = SfVerLineCreate();
  if (!copy) return;
  vSfVerLineCopy(copy, verLine);
  for (SfVerLinePoint* p = pSfVerLineGetFirst(copy); p; p = pSfVerLinePointNext(p)) p->height += dh;
  if (iSfVerLineCalcCurves(copy) != 0) {
    iMsgWarning("Not possible to adjust verline height!");
  } else {
    // Replaces the point objects, so callers must fetch their point pointers again after a
    // successful shift.
    vSfVerLineCopy(verLine, copy);
  }
  vSfVerLineFree(&copy);
}

// ---------------------------------------------------------------------------------------------------
// Height ranges

void vSfHeightRangeAdd(const DblRange* range, double x, double h, double* min, double* max) {
  if (range && !boRangeInClosed(range, x)) return;
  // Written as a negation so that a NaN height is rejected along with undefined ones.
  if (!(h > kGeoDefinedAbove)) return;
  // An undefined limit is replaced by h outright, so callers start from -99999.0: heights 12 and
  // then 15 give 12 to 15.
  if (min) *min = *min > kGeoDefinedAbove && *min <= h ? *min : h;
  if (max) *max = *max > kGeoDefinedAbove && *max >= h ? *max : h;
}

bool boSfVerLineGetHeightRange(const SfVerLine* verLine, const GrLine* line, const DblRange* range, double* min,
                               double* max) {
  double lo = kUndefined, hi = kUndefined;
  if (verLine) {
    for (const SfVerLinePoint* p = pSfVerLineGetFirst(verLine); p; p = pSfVerLinePointNext(p)) {
      // The angle point counts although the curve misses it: a crest with its angle point at 20
      // and its curve at 19.6 there still reports 20.
      vSfHeightRangeAdd(range, p->chain, p->height, &lo, &hi);
      vSfHeightRangeAdd(range, p->t1Chain, p->t1Height, &lo, &hi);
      vSfHeightRangeAdd(range, p->t2Chain, p->t2Height, &lo, &hi);
    }
    if (range) {
      // A range may contain no point at all, such as 40 to 60 between points at 0 and 100; then
      // the heights at its ends are the sole source.
      vSfHeightRangeAdd(range, range->lo, dSfVerLineHeight(verLine, range->lo), &lo, &hi);
      vSfHeightRangeAdd(range, range->hi, dSfVerLineHeight(verLine, range->hi), &lo, &hi);
    }
  }
  // The line is a fallback, used also when the vertical alignment exists but has no height in the
  // range. Testing lo is enough, because both limits get their first value together.
  if (line && !(lo > kGeoDefinedAbove) && boLiLineIs3d(line)) {
    for (const GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
      GeoPoint3d v;
      vLiElmGetP(line, e, &v);
      vSfHeightRangeAdd(range, dSfAlignLineElmStartChain(line, e), v.z, &lo, &hi);
    }
    if (range) {
      vSfHeightRangeAdd(range, range->lo, dSfAlignLineHeightAt(line, range->lo), &lo, &hi);
      vSfHeightRangeAdd(range, range->hi, dSfAlignLineHeightAt(line, range->hi), &lo, &hi);
    }
  }
  // Written even when nothing was found, so the caller's earlier values are replaced, not widened.
  if (min) *min = lo;
  if (max) *max = hi;
  return lo > kGeoDefinedAbove && hi > kGeoDefinedAbove;
}
