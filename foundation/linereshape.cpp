// Cleaning up and reshaping host lines and polygons, and measures of a line.
#include "foundation/linereshape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/linewalk.h"

namespace {

constexpr double kSpikeMinStretch = 0.0001;  // stretches around a spike vertex are longer than this
constexpr double kSpikeBearingTol = 0.01;    // radians between the two bearings of a spike
constexpr double kMinFilletRadius = 0.001;   // fillets of this radius or less are not made
constexpr double kMinFilletBulge = 0.005;    // turn times radius a fillet must exceed
constexpr double kOffsetShortStretch = 0.001;  // stretches shorter than this go before an offset
constexpr double kOffsetHeightTol = 0.001;     // heights of an offset polygon agree within this

bool endsPart(int kind) { return kind == kGrElmInvisible || kind == kGrElmEnd; }

GeoPoint3d pointOf(const GrLine* line, const GrElm* e) {
  GeoPoint3d p;
  vLiElmGetP(line, e, &p);
  return p;
}

GeoPoint2d planOf(const GrLine* line, const GrElm* e) { return *pLiElmGetP2d(line, e); }

// Area of the triangle a, b, c by Heron's formula; 0 when the product under the root is not positive.
double heronArea(const GeoPoint2d& a, const GeoPoint2d& b, const GeoPoint2d& c) {
  double ab = dGeoDistance(&a, &b), bc = dGeoDistance(&b, &c), ca = dGeoDistance(&c, &a);
  double s = (ab + bc + ca) / 2.0;
  double prod = s * (s - ab) * (s - bc) * (s - ca);
  return prod > 0.0 ? std::sqrt(prod) : 0.0;
}

// One pass of the spike removal over the part that starts at first; true when it removed a vertex.
// `sum` is the spike area removed so far in the call.
bool removeSpikesOfPart(GrLine* line, GrElm* first, double areaLimit, double* sum) {
  int n = iGoElmGetPartElmCount(line, first);
  GrElm* prev = GoElmGetPrevInPart(line, first);
  GrElm* cur = first;
  bool removed = false;
  for (int i = 0; i <= n; ++i) {
    GrElm* next = GoElmGetNextInPart(line, cur);
    if (prev && cur) {
      // A ring reduced to one vertex has nothing left to compare.
      if (!next || prev == cur) break;
      GeoPoint2d a = planOf(line, prev), b = planOf(line, cur), c = planOf(line, next);
      bool spike = boViIsCommonPoint(a, b);
      if (!spike && dGeoDistance(&a, &b) > kSpikeMinStretch && dGeoDistance(&b, &c) > kSpikeMinStretch &&
          std::fabs(dGeoAngleDiff(dGeoBearing(&a, &b), dGeoBearing(&c, &b))) <= kSpikeBearingTol) {
        double area = *sum + heronArea(a, b, c);
        if (area < areaLimit) {
          *sum = area;
          spike = true;
        }
      }
      if (spike) {
        int kind = LiElmGetType(cur);
        if (kind == kGrElmInvisible) boLiElmSetType(line, prev, kGrElmInvisible);
        vLiLineDeleteElm(line, cur);
        cur = prev;
        removed = true;
      }
    }
    if (next) {
      prev = cur;
      cur = next;
    }
  }
  return removed;
}

// Deletes every part for which `drop` says so.
template <typename Drop>
void deleteParts(GrLine* line, Drop drop) {
  for (GrElm* f = GoElmGetNextPart(line, nullptr); f;) {
    GrElm* next = GoElmGetNextPart(line, f);
    if (drop(f)) vGoLineDeleteElms(line, f, nullptr);
    f = next;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Measures

double dGoLineTurnAngle(const GrLine* line, const GrElm* e) {
  if (!line || !e) return 0.0;
  const GrElm* prev = LiElmGetPrev(line, e);
  if (!prev) return 0.0;
  double prevStart, prevEnd, start, end;
  if (!boLiElmEndDirs(line, prev, &prevStart, &prevEnd) || !boLiElmEndDirs(line, e, &start, &end)) {
    return e == LiElmGetLast(line) ? 0.0 : kGeoUndefined;
  }
  double t = std::fabs(prevEnd - start);
  if (t > kGeoPi) t = std::fabs(t - kGeoTwoPi);
  return t;
}

double dGoLineGrade(const GrLine* line) {
  if (!line) return kGeoUndefined;
  double h;
  if (!boLiLineIs3d(line) && !boLiLineGetHeight(line, &h)) return kGeoUndefined;
  if (iGoLineGetPartCount(line) != 1) return kGeoUndefined;
  double length = dLiLineLength(line);
  if (boGeoEqual(length, 0.0)) return kGeoUndefined;
  return (pointOf(line, LiElmGetLast(line)).z - pointOf(line, LiElmGetFirst(line)).z) / length;
}

bool boGoLineIsClosed(const GrLine* line) {
  const GrElm* first = LiElmGetFirst(line);
  const GrElm* last = LiElmGetLast(line);
  return first && last && boViIsCommonPoint(planOf(line, first), planOf(line, last));
}

bool boGoLineHasCurves(const GrLine* line) { return !boLiLineHasOnlyStraightElements(line); }

bool boGoLineConstHeight(const GrLine* line, double* h, double tol) {
  if (!line) return false;
  if (!boLiLineIs3d(line)) return boLiLineGetHeight(line, h);
  const GrElm* first = LiElmGetFirst(line);
  if (!first) return false;
  double z0 = pointOf(line, first).z;
  for (const GrElm* e = first; e; e = LiElmGetNext(e)) {
    if (std::fabs(pointOf(line, e).z - z0) > tol) return false;
  }
  if (h) *h = z0;
  return true;
}

bool boGoLineMeanHeight(const GrLine* line, double* h) {
  double lo, hi;
  if (boLiLineCalcMinMaxHeight(line, &lo, &hi)) {
    if (h) *h = (lo + hi) / 2.0;
    return true;
  }
  double c;
  if (boLiLineGetHeight(line, &c) && c > kGeoDefinedAbove) {
    if (h) *h = c;
    return true;
  }
  return false;
}

GrElm* GoLinePartLowestVertex(const GrLine* line, const GrElm* first) {
  if (!line || !first) return nullptr;
  const GrElm* last = GoElmGetPartLast(line, first);
  const GrElm* best = first;
  GeoPoint2d bp = planOf(line, first);
  for (const GrElm* e = first; e && e != last;) {
    e = GoElmGetNextInPart(line, e);
    if (!e) break;
    GeoPoint2d p = planOf(line, e);
    if (boGeoEqual(p.x, bp.x) ? p.y <= bp.y : p.x < bp.x) {
      best = e;
      bp = p;
    }
  }
  return const_cast<GrElm*>(best);
}

// ---------------------------------------------------------------------------------------------------
// Changes in place

void vGoLineRemoveSpikes(GrLine* line, double areaLimit) {
  if (!line) return;
  double sum = 0.0;
  for (bool removed = true; removed;) {
    removed = false;
    for (GrElm* f = GoElmGetNextPart(line, nullptr); f;) {
      // Taken before the part changes: its first element may be the one removed.
      GrElm* nextPart = GoElmGetNextPart(line, f);
      if (removeSpikesOfPart(line, f, areaLimit, &sum)) removed = true;
      f = nextPart;
    }
  }
}

void vGoPolygonRemoveSmallParts(GrLine* line, double areaLimit) {
  if (!line) return;
  deleteParts(line, [&](GrElm* f) { return std::fabs(dLiLinePartArea(line, f, nullptr)) < areaLimit; });
  if (iLiElmGetCount(line) < 3) vYgPolygonDeleteElms(line);
}

void vGoLineRemoveShortParts(GrLine* line, double lengthLimit) {
  if (!line) return;
  deleteParts(line, [&](GrElm* f) { return dLiLinePartLength(line, f) <= lengthLimit; });
}

void vGoLineCloseParts(GrLine* line) {
  GrElm* first = LiElmGetFirst(line);
  if (!first) return;
  GeoPoint3d start = pointOf(line, first);
  for (GrElm* e = first; e; e = LiElmGetNext(e)) {
    if (!endsPart(LiElmGetType(e))) continue;
    GeoPoint3d p = pointOf(line, e);
    if (!boViIsCommonPoint(p, start)) {
      // The part runs on through its old end point and comes back to its start with e's kind.
      vLiElmSetP(line, e, start);
      LiLineAddP(line, e, p);
    }
    if (GrElm* next = LiElmGetNext(e)) start = pointOf(line, next);
  }
}

void vGoLineDeleteElms(GrLine* line, GrElm* from, GrElm* to) {
  if (!line || !from) return;
  if (!to) to = GoElmGetNextPart(line, from);
  GrElm* before = LiElmGetPrev(line, from);
  int endKind = -1;  // kind of the last deleted element when it ended a part
  for (GrElm* e = from; e && e != to;) {
    GrElm* next = LiElmGetNext(e);
    int kind = LiElmGetType(e);
    endKind = endsPart(kind) ? kind : -1;
    vLiLineDeleteElm(line, e);
    e = next;
  }
  if (!before) return;
  int kind = LiElmGetType(before);
  if (!LiElmGetNext(before)) {
    if (kind == kGrElmInvisible) boLiElmSetType(line, before, kGrElmEnd);  // now ends the line
  } else if (endKind != -1 && kind != kGrElmInvisible) {
    boLiElmSetType(line, before, kGrElmInvisible);  // its part still ends before the next one
  }
}

void vGoLineRoundCorners(GrLine* line, double width) {
  if (!line) return;
  // Straight-through vertices between straights go first, so that fillets span whole corners.
  for (GrElm* prev = nullptr, *e = LiElmGetFirst(line); e;) {
    if (prev && LiElmGetType(prev) == kGrElmStraight && LiElmGetType(e) == kGrElmStraight &&
        boGeoEqual(dGoLineTurnAngle(line, e), 0.0)) {
      vLiLineDeleteElm(line, e);
      e = LiElmGetNext(prev);
      continue;
    }
    prev = e;
    e = LiElmGetNext(e);
  }
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    GrElm* prev = LiElmGetPrev(line, e);
    if (!prev || LiElmGetType(prev) != kGrElmStraight || LiElmGetType(e) != kGrElmStraight) continue;
    double turn = dGoLineTurnAngle(line, e);
    if (turn == kGeoUndefined) continue;
    double a = std::fabs(turn);
    double r = std::sin((kGeoPi - a) / 2.0) * width / 2.0;
    if (!(r > kMinFilletRadius) || !(a * r > kMinFilletBulge)) continue;
    // A fillet that does not fit between the neighbouring vertices is tried at half the radius.
    while (iLiLineFillet(line, prev, e, r) == -2) {
      r /= 2.0;
      if (!(r > kMinFilletRadius)) break;
    }
  }
}

bool boGoPolygonOffset(GrLine* line, double d) {
  if (!boLiLineIsPolygon(line)) return false;
  double h;
  if (boLiLineIs3d(line) && !boGoLineConstHeight(line, &h, kOffsetHeightTol)) return false;
  bool reversed = dLiLineArea(line, nullptr) > 0.0;
  if (reversed) vLiLineReverse(line);
  iLiLineRemoveShorterElementsThan(line, 0, kOffsetShortStretch);
  bool ok = boLiLineParallel(line, d);
  if (reversed) vLiLineReverse(line);
  return ok;
}

bool boGoLineAppend(GrLine* dst, const GrLine* src, double gap, bool planOnly) {
  GrElm* dstLast = LiElmGetLast(dst);
  const GrElm* srcFirst = LiElmGetFirst(src);
  GeoPoint3d a, b;
  if (dstLast && srcFirst) {
    a = pointOf(dst, dstLast);
    b = pointOf(src, srcFirst);
  }
  bool ok = boLiLineAddElements(dst, src);
  if (ok && dstLast && srcFirst) {
    double dist = planOnly ? dGeoDistance(&a, &b) : dGeoDistance3d(&a, &b);
    if (dist > gap) boLiElmSetType(dst, dstLast, kGrElmInvisible);
  }
  return ok;
}

bool boGoLineSetStartPoint(GrLine* line, GrElm* e) {
  if (!line || !e || iGoLineGetPartCount(line) > 1) return false;
  const GrElm* before = LiElmGetPrev(line, e);
  if (before && LiElmGetType(before) != kGrElmStraight) return false;
  if (boLiLineIsPolygon(line)) return boYgPolygonListSetStartPoint(line, e);
  GrElm* last = LiElmGetLast(line);
  if (!boGoLineIsClosed(line) || e == last || LiElmGetType(last) != kGrElmEnd) return false;
  if (!boYgPolygonListSetStartPoint(line, e)) return false;
  // The closing vertex went round with the list: it ends the line again, now at e.
  vYgPolygonListMoveElm(line, last, nullptr);
  vLiElmSetP(line, last, pointOf(line, e));
  return true;
}

// ---------------------------------------------------------------------------------------------------
// New lines

namespace {

// The source's polygon mark and, for a 2D source, its height.
void takeMarks(GrLine* dst, const GrLine* src) {
  vLiLineSetAsPolygon(dst, boLiLineIsPolygon(src));
  double h;
  if (!boLiLineIs3d(src) && boLiLineGetHeight(src, &h)) vLiLineSetHeight(dst, h);
}

}  // namespace

GrLine* GoLineCopyPart(const GrLine* line, const GrElm* first) {
  if (!line || !first) return nullptr;
  GrLine* copy = LiLineCreate(0, iLiLineGetElmDataSize(line), boLiLineIs3d(line));
  boLiLineElmsCopyFromTo(copy, line, first, GoElmGetPartLast(line, first));
  // The copy is one whole part: it starts without the first half of a three-point arc and ends the line.
  GrElm* head = LiElmGetFirst(copy);
  if (head && LiElmGetType(head) == kGrElmArc3pMid) boLiElmSetType(copy, head, kGrElmStraight);
  GrElm* tail = LiElmGetLast(copy);
  if (tail && LiElmGetType(tail) == kGrElmInvisible) boLiElmSetType(copy, tail, kGrElmEnd);
  takeMarks(copy, line);
  return copy;
}

GrLine* GoLineCreateFromVertexArray(const GrLine* line, double tolerance) {
  if (!line) return nullptr;
  GrLine* out = LiLineCreate(0, 0, boLiLineIs3d(line));
  int parts = 0;
  const int* sizes = nullptr;
  const GeoPoint3d* pts = pGrGetVertexArray3d(pLiLineCreateVertexArray3d(line, tolerance), &parts, &sizes);
  for (int i = 0, k = 0; i < parts; ++i) {
    for (int j = 0; j < sizes[i]; ++j, ++k) {
      if (i > 0 && j == 0) LiLineAddPInvisible(out, nullptr, pts[k]);
      else LiLineAddP(out, nullptr, pts[k]);
    }
  }
  // The array closes every ring of a polygon with its first point again, which the polygon drops. A
  // closed line that is no polygon keeps its closing vertex.
  if (boLiLineIsPolygon(line)) boLiLineCheckAndSetAsPolygon2(out, 1, 0);
  takeMarks(out, line);
  return out;
}

GrLine* GoLineCreateNormalised(const GrLine* line) {
  if (!line) return nullptr;
  GrLine* out = LiLineCreate(0, 0, 0);
  if (boLiLineIsPolygon(line)) vLiLineSetAsPolygon(out, 1);
  std::vector<const GrElm*> starts;
  for (const GrElm* f = GoElmGetNextPart(line, nullptr); f; f = GoElmGetNextPart(line, f)) {
    starts.push_back(GoLinePartLowestVertex(line, f));
  }
  std::stable_sort(starts.begin(), starts.end(), [&](const GrElm* a, const GrElm* b) {
    return planOf(line, a).x < planOf(line, b).x;
  });
  for (const GrElm* s : starts) {
    GeoPoint2d p = planOf(line, s);
    if (LiElmGetFirst(out)) LiLineAddPInvisible(out, nullptr, {p.x, p.y, 0.0});
    else LiLineAddP2d(out, nullptr, p);
    for (const GrElm* e = GoElmGetNextInPart(line, s); e && e != s; e = GoElmGetNextInPart(line, e)) {
      LiLineAddP2d(out, nullptr, planOf(line, e));
    }
  }
  return out;
}
