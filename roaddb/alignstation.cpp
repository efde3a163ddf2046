// Stationing on alignment lines.
#include "roaddb/alignstation.h"

#include <cmath>

#include "foundation/linestation.h"
#include "roaddb/alignlines.h"
#include "roaddb/verline.h"

namespace {

constexpr double kUndefined = -99999.0;
constexpr double kElmTol = 0.0001;        // element ends when looking up an element or a height
constexpr double kRangeTol = 0.001;       // element ends against a chainage range
constexpr double kCoverTol = 0.00049;     // vertical alignment ends against the line's ends
constexpr double kSideStep = 1000.0;      // step to the side points of the on-line side test

// Calls visit(e, c, length) for every element with its start chainage; visit returns true to stop.
template <class Visit>
GrElm* walkElements(const GrLine* line, Visit visit) {
  double c = dSfAlignLineGetStartChain(line);
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    const double length = dLiElmLength(line, e);
    if (visit(e, c, length)) return e;
    c += length;
  }
  return nullptr;
}

}  // namespace

GrElm* boSfAlignLineGetPointAtChain(const GrLine* line, double chain, GeoPoint2d* point, double* dir,
                                    double* halfTurn) {
  if (!line) return nullptr;
  GeoPoint3d p;
  // The line walk measures from the first vertex, so the start chainage comes off first: chainage
  // 1250 on a line that starts at 1000 is looked up at 250.
  GrElm* e = GoLinePointAt(line, chain - dSfAlignLineGetStartChain(line), &p, dir, halfTurn);
  if (e && point) *point = GeoXY(&p);
  return e;
}

GrElm* pSfAlignLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                               double* chain) {
  if (!line) return nullptr;
  GrElm* e = GoLineFindStation(line, p, maxDist, foot, chain);
  // The search gives a distance from the first vertex; it becomes a chainage only after a hit, so
  // a miss does not shift the caller's value.
  if (e && chain) *chain += dSfAlignLineGetStartChain(line);
  return e;
}

bool boSfAlignLineGetChainAtPoint(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                                  double* chain) {
  if (!line || !boGoLineFindStation(line, p, maxDist, foot, chain)) return false;
  if (chain) *chain += dSfAlignLineGetStartChain(line);
  return true;
}

void vSfAlignLineGetChainRange(const GrLine* line, DblRange* range) {
  if (!range) return;
  range->lo = dSfAlignLineGetStartChain(line);
  range->hi = range->lo + (line ? dLiLineLength(line) : 0.0);
}

double dSfAlignLineElmStartChain(const GrLine* line, const GrElm* elm) {
  return dSfAlignLineGetStartChain(line) + dGoLineLengthBefore(line, elm);
}

GrElm* pSfAlignLineElmAtChain(const GrLine* line, double chain) {
  // The walk below tests only element ends, so without this bound a chainage before the line would
  // be answered with the first element.
  if (!line || chain < dSfAlignLineGetStartChain(line) - kElmTol) return nullptr;
  // With elements over 100 to 150 and 150 to 200, chainage 150 stops at the first because 150.0001
  // reaches it, while 150.001 goes on to the second.
  return walkElements(line, [&](const GrElm*, double c, double length) { return c + length + kElmTol >= chain; });
}

GrElm* pSfAlignLineElmByIndex(const GrLine* line, int index, double* startChain) {
  if (startChain) *startChain = dSfAlignLineGetStartChain(line);
  if (!line || index < 0 || index >= iLiElmGetCount(line)) return nullptr;
  int i = 0;
  return walkElements(line, [&](const GrElm*, double c, double) {
    if (i++ < index) return false;
    if (startChain) *startChain = c;
    return true;
  });
}

int iSfAlignLineElmIndex(const GrLine* line, const GrElm* elm, double* startChain) {
  if (!line || !elm) return -1;
  int index = 0;
  const GrElm* found = walkElements(line, [&](const GrElm* e, double c, double) {
    // Counting before the comparison makes the first element 1, whereas pSfAlignLineElmByIndex
    // counts from 0; a position from here needs 1 taken off before it goes there.
    ++index;
    if (e != elm) return false;
    if (startChain) *startChain = c;
    return true;
  });
  return found ? index : -1;
}

double dSfAlignLineArcRadiusAt(const GrLine* line, double chain) {
  if (!line) return 0.0;
  const GrElm* e = walkElements(line, [&](const GrElm*, double c, double length) {
    // Both ends belong to the element and there is no tolerance, so at a shared boundary the
    // earlier element decides: where a straight runs into an arc, the boundary itself gives 0.0.
    return c <= chain && chain <= c + length;
  });
  double radius = 0.0;
  int large = 0;
  return e && boLiElmGet2pArc(line, e, &radius, &large) ? radius : 0.0;
}

bool boSfAlignLineGetOffset(const GrLine* line, const GeoPoint2d& p, double maxDist, double* offset) {
  if (!line || !offset) return false;
  GeoPoint2d foot{};
  const GrElm* e = LiLineFindNearestSeg(line, p, maxDist, &foot, offset);
  if (!e) return false;
  const double side = dLiElmSideOfPoint(line, e, p);
  if (side > 0.0) {
    *offset = std::fabs(*offset);
  } else if (side < 0.0) {
    *offset = -std::fabs(*offset);
  } else {
    return false;
  }
  return true;
}

int iSfAlignLineSideOfPoint(const GrLine* line, const GeoPoint2d& p, double maxDist) {
  if (!line) return -1;
  GeoPoint2d foot{};
  double dist = 0.0;
  const GrElm* e = LiLineFindNearestSeg(line, p, maxDist, &foot, &dist);
  if (!e) e = GoLineFindStation(line, p, maxDist);
  if (!e) return -1;
  const double side = dLiElmSideOfPoint(line, e, p);
  if (side > 0.0) return 2;
  if (side < 0.0) return 1;
  // On the element's own line: compare p with points far to the left and right of the element's
  // vertex nearer to p, across the element's start direction.
  double dir = 0.0, endDir = 0.0;
  if (!boLiElmEndDirs(line, e, &dir, &endDir)) dir = -1.0;
  GeoPoint2d start{}, end{};
  vLiElmGetP2d(line, e, &start);
  vLiElmGetEndP2d(line, e, &end);
  const GeoPoint2d base = dGeoDistance(&p, &start) < dGeoDistance(&p, &end) ? start : end;
  GeoPoint2d left = base, right = base;
  // For direction 0 the left point lies 1000 up in y and the right one 1000 down, so whichever is
  // nearer to p tells its side.
  vGeoPoint2dMovePolar(&left, kSideStep, dir + kGeoHalfPi);
  vGeoPoint2dMovePolar(&right, kSideStep, dir - kGeoHalfPi);
  return dGeoDistance(&p, &right) <= dGeoDistance(&p, &left) ? 2 : 1;
}

void vSfAlignLineLengthInRange(const GrLine* line, const DblRange* range, double* startChain, double* length) {
  double start = dSfAlignLineGetStartChain(line);
  double sum = 0.0;
  if (!range) {
    sum = line ? dLiLineLength(line) : 0.0;
  } else if (line) {
    walkElements(line, [&](const GrElm*, double c, double len) {
      // With elements over 0 to 50, 50 to 120 and 120 to 200 and a range of 60 to 110, the first
      // is skipped and moves start to 50, the second adds its whole 70, and the third ends the
      // walk. A range beyond the line leaves start at the line's end and the length 0.
      if (c + len + kRangeTol < range->lo) {
        start += len;
        return false;
      }
      if (c - kRangeTol > range->hi) return true;
      sum += len;
      return false;
    });
  }
  if (startChain) *startChain = start;
  if (length) *length = sum;
}

bool boSfAlignLineVerLineCovers(const GrLine* line, const SfVerLine* verLine) {
  if (!line) return false;
  if (!verLine) verLine = pSfAlignLineGetVerLine(line);
  const SfVerLinePoint* first = pSfVerLineGetFirst(verLine);
  const SfVerLinePoint* last = pSfVerLineGetLast(verLine);
  if (!first || !last) return false;
  const double start = dSfAlignLineGetStartChain(line);
  return first->chain - kCoverTol <= start && start + dLiLineLength(line) <= last->chain + kCoverTol;
}

double dSfAlignLineHeightAt(const GrLine* line, double chain) { return dSfAlignLineHeightGradeAt(line, chain, nullptr); }

double dSfAlignLineHeightGradeAt(const GrLine* line, double chain, double* grade) {
  if (grade) *grade = 0.0;
  if (!line) return kUndefined;
  // A 2D line has one height, so chain is not checked against its length and grade stays 0.0.
  if (!boLiLineIs3d(line)) {
    double h = 0.0;
    return boLiLineGetHeight(line, &h) ? h : kUndefined;
  }
  // Grade of the stretch that starts at e, undefined when no grade is asked for or e has no length.
  auto gradeOf = [&](const GrElm* e) {
    if (!e || !grade) return kUndefined;
    const double length = dLiElmLength(line, e);
    if (!(length > 0.0)) return kUndefined;
    GeoPoint3d p0, p1;
    vLiElmGetP(line, e, &p0);
    vLiElmGetEndP(line, e, &p1);
    return (p1.z - p0.z) / length;
  };
  double height = kUndefined;
  walkElements(line, [&](const GrElm* e, double c, double length) {
    // Invisible elements give no height, so a chainage inside one stays undefined; at its ends a
    // visible neighbour can still answer.
    if (!(c - kElmTol <= chain && chain <= c + length + kElmTol) || LiElmGetType(e) == kGrElmInvisible)
      return false;
    GeoPoint3d p0, p1;
    vLiElmGetP(line, e, &p0);
    vLiElmGetEndP(line, e, &p1);
    // Linear between the ends: from 10.0 to 12.0 over a length of 50, a point 25 along gives 11.0.
    // An element shorter than kElmTol takes its start height, which avoids dividing by nearly
    // nothing.
    height = std::fabs(length) < kElmTol ? p0.z : p0.z + (p1.z - p0.z) * (chain - c) / length;
    if (!grade) return true;
    const double g = gradeOf(e);
    double result = g;
    // The walk stops at the first visible element that covers the chainage, so an inner vertex is
    // normally met as the end of the element before it. This branch serves the line's first vertex
    // or a start after an invisible element.
    if (std::fabs(chain - c) < kElmTol) {
      const double prev = gradeOf(LiElmGetPrev(line, e));
      if (prev > kGeoDefinedAbove) result = g > kGeoDefinedAbove ? (prev + g) / 2.0 : prev;
    } else if (std::fabs(chain - (c + length)) < kElmTol) {
      const double next = gradeOf(LiElmGetNext(e));
      // Grades of 0.02 and 0.04 give 0.03; when only one of the two is defined it is taken as it
      // is.
      if (next > kGeoDefinedAbove) result = g > kGeoDefinedAbove ? (g + next) / 2.0 : next;
    }
    if (result > kGeoDefinedAbove) *grade = result;
    return true;
  });
  return height;
}
