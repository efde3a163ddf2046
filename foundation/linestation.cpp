// Points at stations and stations of points along host lines.
#include "foundation/linestation.h"

#include "foundation/geo.h"
#include "foundation/intersect.h"
#include "foundation/linewalk.h"

namespace {

constexpr double kVertexTol = 0.0005;   // a station this close to a vertex gives the vertex
constexpr double kPastEndTol = 0.005;   // how far a station may run past a part's end
constexpr double kPointTol = 0.001;     // short element, foot at an end, line end near the point
constexpr double kUndefined = -99999.0;
constexpr double kSkipTol = 0.001;      // a point look-up skips the elements that end more than this before s

GrElm* mut(const GrElm* e) { return const_cast<GrElm*>(e); }

bool endsPart(const GrElm* e) {
  const int kind = LiElmGetType(e);
  return kind == kGrElmInvisible || kind == kGrElmEnd;
}

double planDistance(const GeoPoint2d& a, const GeoPoint2d& b) { return dGeoDistance(&a, &b); }

GeoPoint2d vertexOf(const GrLine* line, const GrElm* e) {
  GeoPoint2d v{};
  vLiElmGetP2d(line, e, &v);
  return v;
}

// Tests of the perpendicular foot of p on e shared by the station searches: the foot must come from
// the host, or e must be a point-like element at p; a foot beyond the element's end must lie at its end
// vertex. On success foot and along are set.
bool acceptFoot(const GrLine* line, const GrElm* e, const GeoPoint2d& p, GeoPoint2d* foot, double* along) {
  GeoPoint2d q{};
  double a = 0.0;
  int beyond = 0;
  if (!boLiElmNormalTo(line, e, p, &q, &a, &beyond)) {
    const GeoPoint2d v = vertexOf(line, e);
    if (!(dLiElmLength(line, e) < kPointTol) || planDistance(v, p) > kPointTol) return false;
    q = v;
    a = 0.0;
  } else if (beyond && a > kPointTol) {
    GeoPoint2d end{};
    vLiElmGetEndP2d(line, e, &end);
    if (planDistance(q, end) > kPointTol) return false;
  }
  *foot = q;
  *along = a;
  return true;
}

// Walks the vertices of the line in order, each with its station (the element lengths before it), and
// calls nearer(e, vertex, station) for every vertex nearer to p than best, lowering best to its
// distance; the last call names the nearest vertex (the first of several equally near ones).
template <class Nearer>
void walkNearerVertices(const GrLine* line, const GeoPoint2d& p, double& best, Nearer nearer) {
  double before = 0.0;
  for (const GrElm* e = line ? LiElmGetFirst(line) : nullptr; e; e = LiElmGetNext(e)) {
    const GeoPoint2d v = vertexOf(line, e);
    const double d = planDistance(p, v);
    if (d < best) {
      best = d;
      nearer(e, v, before);
    }
    before += dLiElmLength(line, e);
  }
}

}  // namespace

GrElm* GoLineVertexPointDir(const GrLine* line, const GrElm* partFirst, const GrElm* prev, const GrElm* e,
                            GeoPoint3d* point, double* dir, double* halfTurn) {
  if (halfTurn) *halfTurn = 0.0;
  if (!line) return nullptr;
  const bool polygon = boLiLineIsPolygon(line);
  if (polygon) {
    // The ring closes on its first vertex: the vertex after the part, or a closing vertex that
    // repeats the first, is the part's first vertex.
    const GrElm* nextPart = GoElmGetNextPart(line, partFirst);
    if (!e || e == nextPart) {
      e = partFirst;
    } else if (dLiElmLength(line, e) <= kPointTol) {
      const GrElm* after = LiElmGetNext(e);
      if (!after || after == nextPart) e = partFirst;
    }
  }
  if (!e) return nullptr;
  double d = 0.0;
  if (point) vLiElmGetP(line, e, point);
  double start = 0.0, end = 0.0, prevStart = 0.0, prevEnd = 0.0;
  if (boLiElmEndDirs(line, e, &start, &end)) {
    d = start;
    if (polygon && e == partFirst) prev = GoElmGetPartLast(line, e);
    if (prev && boLiElmEndDirs(line, prev, &prevStart, &prevEnd)) {
      const double diff = dGeoAngleDiff(d, prevEnd);
      d = dGeoAngleNormalize(prevEnd + diff / 2.0);
      if (halfTurn) *halfTurn = diff / 2.0;
    }
  } else if (prev && boLiElmEndDirs(line, prev, &prevStart, &prevEnd)) {
    d = prevEnd;  // a last vertex: the direction the line arrives with
  }
  if (dir) *dir = d;
  return mut(e);
}

GrElm* GoLineVertexPointDirFirstPart(const GrLine* line, const GrElm* prev, const GrElm* e, GeoPoint3d* point,
                                     double* dir, double* halfTurn) {
  return GoLineVertexPointDir(line, LiElmGetFirst(line), prev, e, point, dir, halfTurn);
}

GrElm* GoLinePartPointAt(const GrLine* line, const GrElm* partFirst, double s, GeoPoint3d* point, double* dir,
                         double* halfTurn) {
  if (dir) *dir = 0.0;
  if (halfTurn) *halfTurn = 0.0;
  if (!line || !partFirst) return nullptr;
  const GrElm* e = partFirst;
  const GrElm* prev = nullptr;
  if (s > kSkipTol) {
    // An element that ends more than kSkipTol before s can hold neither s nor its end vertex: the walk
    // starts at the first element that may, found in the line's station table.
    const double base = dLiElmStation(line, partFirst);
    double at = base;
    const GrElm* from = LiLinePartElmAtStation(line, partFirst, base + s - kSkipTol, &at);
    if (from && from != partFirst) {
      e = from;
      prev = LiElmGetPrev(line, from);
      s -= at - base;
    }
  }
  const GrElm* last = e;  // the part's last element once the walk has passed it
  for (; e; e = LiElmGetNext(e)) {
    last = e;
    const double len = dLiElmLength(line, e);
    if (s >= -kVertexTol && s <= kVertexTol) return GoLineVertexPointDir(line, partFirst, prev, e, point, dir, halfTurn);
    if (s - len >= -kVertexTol && s - len <= kVertexTol)
      return GoLineVertexPointDir(line, partFirst, e, LiElmGetNext(e), point, dir, halfTurn);
    if (s <= len) {
      GeoPoint3d p{};
      double d = 0.0;
      if (!boLiElmGet2d3dOffsetPoint(line, e, s, 0.0, &p, &d)) return nullptr;
      if (point) *point = p;
      if (dir) *dir = d;
      return mut(e);
    }
    s -= len;
    prev = e;
    if (endsPart(e)) break;
  }
  if (!(s <= kPastEndTol)) return nullptr;  // also a station that is not a number
  if (boLiLineIsPolygon(line)) return GoLineVertexPointDir(line, partFirst, last, partFirst, point, dir, halfTurn);
  // Just past the end of an open part: its last vertex, arriving with the direction of the part's
  // last stretch, the same direction a station within 0.0005 of the end gives (the last vertex has no
  // stretch of its own, so without the stretch before it the direction would drop to 0).
  return GoLineVertexPointDir(line, partFirst, GoElmGetPrevInPart(line, last), last, point, dir, halfTurn);
}

GrElm* GoLinePointAt(const GrLine* line, double s, GeoPoint3d* point, double* dir, double* halfTurn) {
  if (dir) *dir = 0.0;
  if (halfTurn) *halfTurn = 0.0;
  if (!line) return nullptr;
  for (const GrElm* part = GoElmGetNextPart(line, nullptr); part; part = GoElmGetNextPart(line, part)) {
    if (GrElm* e = GoLinePartPointAt(line, part, s, point, dir, halfTurn)) return e;
    s -= dLiLinePartLength(line, part);
  }
  return nullptr;
}

bool GoLinePointAt(const GrLine* line, double s, GeoPoint3d* point, GrElm** element) {
  GrElm* e = GoLinePointAt(line, s, point, nullptr, nullptr);
  if (element) *element = e;
  return e != nullptr;
}

GrElm* GoLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                         double* station) {
  if (!line) return nullptr;
  GeoPoint2d q{};
  double dist = 0.0;
  const GrElm* e = LiLineFindNearestSeg(line, p, maxDist, &q, &dist);
  if (!e) e = LiElmGetFirst(line);
  double a = 0.0;
  if (e && acceptFoot(line, e, p, &q, &a) && !(planDistance(p, q) > maxDist)) {
    if (station) *station = a + dGoLineLengthBefore(line, e);
    if (foot) *foot = q;
    return mut(e);
  }
  // The line's end vertex counts when the point lies on it.
  const GrElm* last = LiElmGetLast(line);
  if (!last) return nullptr;
  const GeoPoint2d end = vertexOf(line, last);
  if (planDistance(p, end) > kPointTol) return nullptr;
  if (station) *station = dLiLineLength(line);
  if (foot) *foot = end;
  return mut(last);
}

bool boGoLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                         double* station) {
  return GoLineFindStation(line, p, maxDist, foot, station) != nullptr;
}

GrElm* GoLineFindStationOrVertex(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                                 double* station) {
  if (!line) return nullptr;
  GeoPoint2d q{};
  double dist = 0.0;
  double a = 0.0;
  const GrElm* e = LiLineFindNearestSeg(line, p, maxDist, &q, &dist);
  if (!e || !acceptFoot(line, e, p, &q, &a)) {
    e = LiLineFindNearestVertex(line, p, maxDist, &q, &dist);
    if (!e) return nullptr;
    a = 0.0;
  }
  if (station) *station = a + dGoLineLengthBefore(line, e);
  if (foot) *foot = q;
  return mut(e);
}

double dGoLineLengthBefore(const GrLine* line, const GrElm* e) { return dLiElmStation(line, e); }

double dGoElmDistanceToSegmentLine(const GrLine* line, const GrElm* e, const GeoPoint2d& p) {
  if (!line || !e) return kUndefined;
  const GrElm* next = GoElmGetNextInPart(line, e);
  if (!next) return kUndefined;
  const GeoPoint2d a = vertexOf(line, e);
  const GeoPoint2d b = vertexOf(line, next);
  GeoPoint2d f{};
  if (iGeoProjectOnSegment(&p, &a, &b, &f) < 0) return kUndefined;
  return planDistance(p, f);
}

void vGoLineNearestPointStation(const GeoPoint2d& p, const GrLine* line, double maxDist, double* station,
                                GeoPoint2d* foot, int* kind) {
  int k = static_cast<int>(kUndefined);
  double st = kUndefined;
  double best = maxDist;
  if (line) {
    // Chords of every part in line order, with the closing chord of a polygon ring; the running sum
    // of element lengths is the station of each chord's start vertex.
    const bool polygon = boLiLineIsPolygon(line);
    double before = 0.0;
    for (const GrElm* part = GoElmGetNextPart(line, nullptr); part; part = GoElmGetNextPart(line, part)) {
      for (const GrElm* e = part; e; e = LiElmGetNext(e)) {
        const bool partEnd = endsPart(e);
        const GrElm* next = partEnd ? (polygon && e != part ? part : nullptr) : LiElmGetNext(e);
        if (next) {
          const GeoPoint2d a = vertexOf(line, e);
          const GeoPoint2d b = vertexOf(line, next);
          GeoPoint2d f{};
          if (iGeoProjectOnSegment(&p, &a, &b, &f) == 1) {
            const double d = planDistance(p, f);
            if (d < best) {
              best = d;
              k = 2;
              st = before + planDistance(a, f);
              if (foot) *foot = f;
            }
          }
        }
        before += dLiElmLength(line, e);
        if (partEnd) break;
      }
    }
    walkNearerVertices(line, p, best, [&](const GrElm*, const GeoPoint2d& v, double vertexStation) {
      k = 1;
      st = vertexStation;
      if (foot) *foot = v;
    });
  }
  if (station) *station = st;
  if (kind) *kind = k;
}

void vGoLineNearestVertexStation(const GeoPoint2d& p, const GrLine* line, double maxDist, double* station,
                                 GeoPoint2d* vertex, int* kind, double* distPrev, double* distNext) {
  int k = static_cast<int>(kUndefined);
  double st = kUndefined, dPrev = kUndefined, dNext = kUndefined;
  double best = maxDist;
  walkNearerVertices(line, p, best, [&](const GrElm* e, const GeoPoint2d& v, double vertexStation) {
    k = 1;
    st = vertexStation;
    if (vertex) *vertex = v;
    dPrev = dGoElmDistanceToSegmentLine(line, GoElmGetPrevInPart(line, e), p);
    dNext = dGoElmDistanceToSegmentLine(line, e, p);
  });
  if (station) *station = st;
  if (kind) *kind = k;
  if (distPrev) *distPrev = dPrev;
  if (distNext) *distNext = dNext;
}
