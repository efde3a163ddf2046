// Heights of host polygons taken from other polygons, and vertices carried between lines.
#include "foundation/polyheight.h"

#include <cmath>

#include "foundation/interpolate.h"
#include "foundation/linestation.h"
#include "foundation/linewalk.h"

namespace {

constexpr double kSharedVertexTol = 0.001;  // 3D distance below which two vertices are one

bool hasHeight(double z) { return z > kGeoDefinedAbove; }

// The type of a vertex describes the edge leaving it, so an invisible one is the last of its part
// even though the line goes on.
bool endsPart(int type) { return type == kGrElmInvisible || type == kGrElmEnd; }

GeoPoint3d pointOf(const GrLine* line, const GrElm* e) {
  GeoPoint3d p;
  vLiElmGetP(line, e, &p);
  return p;
}

double planDistance(const GeoPoint3d& p, const GeoPoint2d& q) { return dGeoDistanceXY(p.x, p.y, q.x, q.y); }

// The vertex before e in its part (none before a part's first), and the one after it (none after a
// part's last).
GrElm* prevInPart(const GrLine* line, const GrElm* e) {
  GrElm* p = LiElmGetPrev(line, e);
  return p && LiElmGetType(p) != kGrElmInvisible ? p : nullptr;
}

GrElm* nextInPart(const GrElm* e) { return endsPart(LiElmGetType(e)) ? nullptr : LiElmGetNext(e); }

}  // namespace

GrPolygon* GoPolygonClipWithHeights(const GrPolygon* a, const GrPolygon* b, int op, double tol) {
  GrPolygon* clip = pYgPolygonPolygonClip(a, b, op);
  if (!clip) return nullptr;
  GrPolygon* res = YgPolygonCreate(0, 0, 1);
  boYgPolygonAddElements(res, clip);
  vYgPolygonDelete(clip);
  for (GrElm* e = YgElmGetFirst(res); e; e = YgElmGetNext(e)) boLiElmSetZ(res, e, kGeoUndefined);
  if (boGeoEqual(tol, 0.0)) tol = dViGetCommonPointHitRadius();
  // Order decides conflicts: where both inputs have a vertex at one place, the height taken from a
  // is already set when b comes, and b leaves it alone.
  vGoPolygonTakeVertices(res, a, tol);
  vGoPolygonTakeVertices(res, b, tol);

  // Vertices still without height: the mean of both inputs, else a result vertex at the same place,
  // else they join the run that the next vertex with a height closes.
  GrElm* runFirst = nullptr;
  GrElm* runLast = nullptr;
  auto closeRun = [&]() {
    if (runFirst) vGoPolygonInterpolateZRun(res, runFirst, runLast);
    runFirst = runLast = nullptr;
  };
  for (GrElm* e = YgElmGetFirst(res); e; e = YgElmGetNext(e)) {
    const GeoPoint3d v = pointOf(res, e);
    if (hasHeight(v.z)) {
      closeRun();
    } else {
      // Separate copies, because a lookup writes its height into the point it is given; a height
      // found on a alone must not reach the lookups that follow.
      GeoPoint3d onA = v, onB = v, onRes = v;
      if (boGoPolygonZAt(a, &onA, tol, true) && boGoPolygonZAt(b, &onB, tol, true)) {
        boLiElmSetZ(res, e, (onA.z + onB.z) / 2.0);
      } else if (boGoPolygonZAt(res, &onRes, tol, false)) {
        boLiElmSetZ(res, e, onRes.z);
      } else {
        if (!runFirst) runFirst = e;
        runLast = e;
      }
    }
    // The part's last vertex joins the run before this check, so the run is closed with it
    // included and does not reach into the next part.
    if (endsPart(LiElmGetType(e))) closeRun();
  }
  closeRun();
  for (GrElm* e = YgElmGetFirst(res); e; e = YgElmGetNext(e)) {
    if (!hasHeight(pointOf(res, e).z)) boLiElmSetZ(res, e, 0.0);
  }
  return res;
}

void vGoPolygonTakeVertices(GrPolygon* res, const GrPolygon* src, double tol) {
  if (!res || !src || res == src) return;
  GeoBox2d extent;
  vLiLineGetExtent(res, &extent);
  for (const GrElm* s = YgElmGetFirst(src); s; s = YgElmGetNext(s)) {
    const GeoPoint3d v = pointOf(src, s);
    if (!boGeoXYInBox2d(v.x, v.y, &extent)) continue;
    const GeoPoint2d p{v.x, v.y};
    GeoPoint2d foot{};
    GrElm* e = GoLineFindStation(res, p, tol, &foot);
    if (!e || dGeoDistance(&foot, &p) > tol) continue;
    GrElm* next = GoElmGetNextInPart(res, e);
    const GeoPoint3d A = pointOf(res, e);
    if (planDistance(A, foot) <= tol) {
      if (!hasHeight(A.z)) boLiElmSetZ(res, e, v.z);
      continue;
    }
    if (!next) continue;
    const GeoPoint3d B = pointOf(res, next);
    if (planDistance(B, foot) <= tol) {
      if (!hasHeight(B.z)) boLiElmSetZ(res, next, v.z);
    } else if (std::fabs(dGeoDistance(&A, &B) - (planDistance(A, foot) + planDistance(B, foot))) <= tol) {
      GoPolygonInsertVertex(res, e, v, false);
    }
  }
}

bool boGoPolygonZAt(const GrPolygon* poly, GeoPoint3d* p, double tol, bool interpolate) {
  if (!poly || !p) return false;
  const GeoPoint2d q{p->x, p->y};
  GeoPoint2d foot{};
  GrElm* e = GoLineFindStation(poly, q, tol, &foot);
  if (!e || !(dGeoDistance(&foot, &q) <= tol)) return false;
  const GeoPoint3d A = pointOf(poly, e);
  if (hasHeight(A.z) && planDistance(A, foot) <= tol) {
    p->z = A.z;
    return true;
  }
  GrElm* next = GoElmGetNextInPart(poly, e);
  if (!next) return false;
  const GeoPoint3d B = pointOf(poly, next);
  if (hasHeight(B.z) && planDistance(B, foot) <= tol) {
    p->z = B.z;
    return true;
  }
  // Both ends need a height, or the marker for a missing one would be blended into the result.
  // With 10 at A, 20 at B, an edge of 8 and the foot 2 from A, the height is 12.5.
  if (interpolate && hasHeight(A.z) && hasHeight(B.z)) {
    p->z = dGeoInterpolate(0.0, dGeoDistance(&A, &B), A.z, B.z, planDistance(A, foot));
    return true;
  }
  return false;
}

void vGoPolygonInterpolateZRun(GrPolygon* poly, GrElm* from, GrElm* to) {
  if (!poly || !from || !to) return;
  GrElm* before = prevInPart(poly, from);
  GrElm* after = nextInPart(to);
  if (before && !hasHeight(pointOf(poly, before).z)) before = nullptr;
  if (after && !hasHeight(pointOf(poly, after).z)) after = nullptr;
  if (!before && !after) return;
  // With no usable vertex after the run, the walk must still include to, so it stops at the
  // element behind it or at the line's end.
  GrElm* stop = after ? after : LiElmGetNext(to);
  if (!before || !after) {
    const double z = pointOf(poly, before ? before : after).z;
    for (GrElm* e = from; e && e != stop; e = LiElmGetNext(e)) boLiElmSetZ(poly, e, z);
    return;
  }
  const double z0 = pointOf(poly, before).z, z1 = pointOf(poly, after).z;
  double length = 0.0;
  for (GrElm* e = before; e && e != after; e = LiElmGetNext(e)) length += dLiElmLength(poly, e);
  // Starts at the first run vertex, one edge past before. Edges of 2, 3 and 5 between heights 10
  // and 20 give a length of 10, so the run's two vertices get 12 at s = 2 and 15 at s = 5.
  double s = dLiElmLength(poly, before);
  for (GrElm* e = from; e && e != after; e = LiElmGetNext(e)) {
    // A run without length takes the height of the vertex before it.
    boLiElmSetZ(poly, e, length > 0.0 ? z0 + (z1 - z0) * s / length : z0);
    s += dLiElmLength(poly, e);
  }
}

GrElm* GoPolygonInsertVertex(GrLine* a, GrElm* anchor, const GeoPoint3d& point, bool reverse) {
  if (!a || !anchor) return nullptr;
  if (reverse) return LiLineAddP(a, anchor, point);
  GrElm* next = LiElmGetNext(anchor);
  // LiLineAddP puts the point before the given element, so inserting after anchor means inserting
  // before its successor.
  GrElm* added = LiLineAddP(a, next, point);
  if (added && LiElmGetType(anchor) == kGrElmInvisible) {
    // Without this swap the new vertex would lie behind the break and open the next part instead
    // of ending this one.
    boLiElmSetType(a, anchor, kGrElmStraight);
    boLiElmSetType(a, added, kGrElmInvisible);
  }
  return added;
}

void vGoPolygonInsertRun(GrLine* a, GrElm* anchor, const GrLine* b, const GrElm* fromB, const GrElm* toB,
                         bool reverse) {
  if (!a || !anchor || !b || !fromB || a == b) return;
  bool afterPartEnd = LiElmGetType(fromB) == kGrElmInvisible;
  GrElm* cur = anchor;
  // cur follows the last insertion, so b vertices x1, x2 give anchor, x1, x2 forwards and x2, x1,
  // anchor in reverse.
  for (const GrElm* x = LiElmGetNext(fromB); x && x != toB; x = LiElmGetNext(x)) {
    bool endsHere = LiElmGetType(x) == kGrElmInvisible;
    if (!endsHere && !afterPartEnd) {
      GrElm* added = GoPolygonInsertVertex(a, cur, pointOf(b, x), reverse);
      if (added) cur = added;
    }
    afterPartEnd = endsHere;
  }
}

bool boGoLineMergeVertices(GrLine* a, const GrLine* b) {
  if (!a || !b || a == b) return false;
  const int before = iLiElmGetCount(a);
  GrElm* wPrev = nullptr;
  const GrElm* vPrev = nullptr;
  for (const GrElm* v = LiElmGetFirst(b); v; v = LiElmGetNext(v)) {
    const GeoPoint3d pv = pointOf(b, v);
    GeoPoint2d foot{};
    double dist = 0.0;
    GrElm* w = LiLineFindNearestVertex(a, GeoPoint2d{pv.x, pv.y}, kSharedVertexTol, &foot, &dist);
    if (!w) continue;
    const GeoPoint3d pw = pointOf(a, w);
    // The search above takes only a plan position; this check refuses a vertex at the same place
    // but at another height.
    if (!(dGeoDistance3d(&pw, &pv) < kSharedVertexTol)) continue;
    if (wPrev) {
      // The neighbourhood in a tells whether a runs with b or against it; if the two vertices are
      // not adjacent there, nothing is carried.
      if (GoElmGetNextInPart(a, wPrev) == w) {
        vGoPolygonInsertRun(a, wPrev, b, vPrev, v, false);
      } else if (GoElmGetNextInPart(a, w) == wPrev) {
        vGoPolygonInsertRun(a, wPrev, b, vPrev, v, true);
      }
    }
    wPrev = w;
    vPrev = v;
  }
  return iLiElmGetCount(a) > before;
}
