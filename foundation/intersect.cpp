// Intersections and circular arcs in the plan (or in a section plane).
#include "foundation/intersect.h"

#include <algorithm>
#include <cmath>

namespace {

// Points closer than this in |dx| + |dy| do not define a line.
constexpr double kMinLineLength = 0.001;

double Manhattan(const GeoPoint2d* p, const GeoPoint2d* q) { return std::fabs(q->x - p->x) + std::fabs(q->y - p->y); }

// t is not clamped: 0 gives p0, 1 gives p1, and values outside that range continue the line.
GeoPoint2d PointAt(const GeoPoint2d* p0, const GeoPoint2d* p1, double t) {
  return GeoPoint2d{p0->x + t * (p1->x - p0->x), p0->y + t * (p1->y - p0->y)};
}

// Works on a copy, so the caller's point stays as it was. Callers pass a negative distance to go
// against the angle.
GeoPoint2d Moved(GeoPoint2d p, double distance, double angle) {
  vGeoPoint2dMovePolar(&p, distance, angle);
  return p;
}

void Put(GeoPoint2d* out, const GeoPoint2d& p) {
  if (out != nullptr) *out = p;
}

// The direction from the centre to p lies within the arc from start over sweep.
bool DirectionOnArc(double start, double sweep, double direction) {
  // s is the counter-clockwise turn from start. For a clockwise arc the turn is s - 2 pi, which
  // must not go beyond sweep: with start 0, sweep -pi/2 and direction -pi/4, s is 7 pi/4 and the
  // turn -pi/4 lies within the arc.
  const double s = dGeoAngleSweepCcw(start, direction);
  return sweep >= 0.0 ? s <= sweep : sweep <= s - kGeoTwoPi;
}

}  // namespace

// Gives the position t of the crossing along p, with 0 at p0 and 1 at p1, on lines without ends.
// For p from (0, 0) to (10, 0) and q from (4, -1) to (4, 1), x1 is -8, x2 is 20 and t is 0.4. t is
// left unset when the result is false.
bool boGeoLineCrossParam(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y, double q1x,
                         double q1y, double* t) {
  const double dx = q1x - q0x;
  const double dy = q1y - q0y;
  // x1 measures how far p0 lies off line q, and x2 how much that changes from p0 to p1. Both are
  // scaled by the length of q, so the limits below are not plain distances or angles. An x2 of
  // exactly 0 is always caught there, before the division.
  const double x1 = (p0x - q0x) * dy - (p0y - q0y) * dx;
  const double x2 = (p1x - p0x) * dy - (p1y - p0y) * dx;
  // Nearly parallel lines still cross when p0 lies close to the other line; they count as parallel
  // when it lies far off or the directions agree to within rounding.
  if (std::fabs(x2) < 1e-6 && (std::fabs(x1) > 1.0 || std::fabs(x2) < 1e-9)) return false;
  *t = -x1 / x2;
  return true;
}

// Both lines are endless, so the crossing may lie outside the given points. out is written only on
// success.
bool boGeoLinesIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* q0, const GeoPoint2d* q1,
                         GeoPoint2d* out) {
  if (Manhattan(p0, p1) < kMinLineLength || Manhattan(q0, q1) < kMinLineLength) return false;
  double t = 0.0;
  if (!boGeoLineCrossParam(p0->x, p0->y, p1->x, p1->y, q0->x, q0->y, q1->x, q1->y, &t)) return false;
  Put(out, PointAt(p0, p1, t));
  return true;
}

// Result 1 is a crossing within both segments, 0 one on their extensions, with out still written,
// and -1 none. The far end of each segment is excluded, so where a chain of segments is crossed at
// a shared corner, the corner belongs to the segment that starts there.
int iGeoSegmentsIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* q0, const GeoPoint2d* q1,
                          GeoPoint2d* out) {
  if (Manhattan(p0, p1) < kMinLineLength || Manhattan(q0, q1) < kMinLineLength) return -1;
  double t = 0.0;
  double u = 0.0;
  if (!boGeoLineCrossParam(p0->x, p0->y, p1->x, p1->y, q0->x, q0->y, q1->x, q1->y, &t)) return -1;
  // The same crossing measured along q. The divisor has the same size as before, but the offset is
  // now that of q0 from line p, so this call can still reject a nearly parallel pair.
  if (!boGeoLineCrossParam(q0->x, q0->y, q1->x, q1->y, p0->x, p0->y, p1->x, p1->y, &u)) return -1;
  Put(out, PointAt(p0, p1, t));
  return (t >= 0.0 && t < 1.0 && u >= 0.0 && u < 1.0) ? 1 : 0;
}

// Drops a perpendicular onto the endless line through a and b: for (3, 4) on the line from (0, 0)
// to (10, 0), t is 30 / 100 and the foot (3, 0). Result 0 means a foot beyond the ends, which is
// still written; -1 leaves foot untouched.
int iGeoProjectOnSegment(const GeoPoint2d* p, const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* foot) {
  if (boGeoEqual(a->x, b->x) && boGeoEqual(a->y, b->y)) return -1;
  const double dx = b->x - a->x;
  const double dy = b->y - a->y;
  const double t = ((p->x - a->x) * dx + (p->y - a->y) * dy) / (dx * dx + dy * dy);
  if (!std::isfinite(t)) return -1;
  Put(foot, PointAt(a, b, t));
  return (t >= 0.0 && t <= 1.0) ? 1 : 0;
}

double dGeoSegmentDistSq(double ax, double ay, double bx, double by, double px, double py) {
  const double dx = bx - ax;
  const double dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // The tolerance applies to the squared length, so segments shorter than about 0.003 count as
  // points. The huge result makes them fail any small distance limit.
  if (boGeoEqual(len2, 0.0)) return 99999999.9;
  const double t = ((px - ax) * dx + (py - ay) * dy) / len2;
  double fx = ax + t * dx;
  double fy = ay + t * dy;
  // Beyond either end the nearest point is that end itself.
  if (t < 0.0) {
    fx = ax;
    fy = ay;
  } else if (t > 1.0) {
    fx = bx;
    fy = by;
  }
  return (px - fx) * (px - fx) + (py - fy) * (py - fy);
}

// Tests the widened bounding box and not the distance: for a segment from (0, 0) to (10, 10), the
// point (10, 0) passes.
bool boGeoPointNearSegment(const GeoPoint2d* a, const GeoPoint2d* b, const GeoPoint2d* p, double tolerance) {
  return p->x >= std::min(a->x, b->x) - tolerance && p->x <= std::max(a->x, b->x) + tolerance &&
         p->y >= std::min(a->y, b->y) - tolerance && p->y <= std::max(a->y, b->y) + tolerance;
}

bool boGeoPointInTriangle(double x, double y, const GeoPoint2d* a, const GeoPoint2d* b, const GeoPoint2d* c) {
  constexpr double kSlack = 0.0001;
  // Rejects points clearly to one side of all three corners. The slack equals the edge distance
  // accepted at the end, so no point that would pass there is lost here.
  if (a->x > x + kSlack && b->x > x + kSlack && c->x > x + kSlack) return false;
  if (a->x < x - kSlack && b->x < x - kSlack && c->x < x - kSlack) return false;
  if (a->y > y + kSlack && b->y > y + kSlack && c->y > y + kSlack) return false;
  if (a->y < y - kSlack && b->y < y - kSlack && c->y < y - kSlack) return false;

  // det is twice the signed area. s and u are the weights of b and c, and a has the rest, hence
  // the limit on s + u. The sign of det cancels out, so the corners may run either way round.
  const double det = (b->y - c->y) * a->x + (c->x - b->x) * a->y + c->y * b->x - b->y * c->x;
  if (!boGeoEqual(det, 0.0)) {
    const double s = ((c->y - a->y) * x + (a->x - c->x) * y - a->x * c->y + a->y * c->x) / det;
    const double u = ((b->y - a->y) * x + (a->x - b->x) * y - a->x * b->y + a->y * b->x) / -det;
    if (s >= 0.0 && s <= 1.0 && u >= 0.0 && u <= 1.0 && s + u <= 1.0) return true;
  }
  // Outside by the barycentric test, or a sliver triangle: accept points on its edges.
  constexpr double kEdgeDistSq = 1e-8;
  return dGeoSegmentDistSq(a->x, a->y, b->x, b->y, x, y) <= kEdgeDistSq ||
         dGeoSegmentDistSq(b->x, b->y, c->x, c->y, x, y) <= kEdgeDistSq ||
         dGeoSegmentDistSq(c->x, c->y, a->x, a->y, x, y) <= kEdgeDistSq;
}

int iGeoLineCircleIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* centre, double r,
                            GeoPoint2d* out1, GeoPoint2d* out2) {
  GeoPoint2d foot{};
  if (iGeoProjectOnSegment(centre, p0, p1, &foot) < 0) return -1;
  const double dist = dGeoDistance(centre, &foot);
  // Tested before the miss below, so a line passing up to 1e-5 outside the circle still touches
  // it. It also leaves r clearly above dist for the square root.
  if (boGeoEqual(dist, r)) {
    Put(out1, foot);
    Put(out2, foot);
    return 1;
  }
  if (dist > r) return -1;
  const double angle = dGeoBearing(p0, p1);
  if (!boGeoEqual(dist, 0.0)) {
    // Half the chord: r = 5 and dist = 3 give 4. out1 lies on the side towards p0 and out2 on the
    // side towards p1.
    const double h = std::sqrt(r * r - dist * dist);
    Put(out1, Moved(foot, -h, angle));
    Put(out2, Moved(foot, h, angle));
    return 2;
  }
  // The line runs through the centre: start from the centre, snapped onto an axis-parallel line.
  GeoPoint2d mid = *centre;
  if (boGeoEqual(p0->x, p1->x)) mid.x = (p0->x + p1->x) / 2.0;
  if (boGeoEqual(p0->y, p1->y)) mid.y = (p0->y + p1->y) / 2.0;
  Put(out1, Moved(mid, -r, angle));
  Put(out2, Moved(mid, r, angle));
  return 2;
}

int iGeoCirclesIntersect(const GeoPoint2d* c1, double r1, const GeoPoint2d* c2, double r2, GeoPoint2d* p,
                         GeoPoint2d* q) {
  const double d = dGeoDistance(c1, c2);
  // Circles with a common centre have no direction between them and give -1, even with equal
  // radii.
  if (boGeoEqual(d, 0.0)) return -1;
  const double angle = dGeoBearing(c1, c2);
  if (boGeoEqual(d, r1 + r2)) {
    const GeoPoint2d touch = Moved(*c1, r1, angle);
    Put(p, touch);
    Put(q, touch);
    return 1;
  }
  if (d > r1 + r2) return -1;
  if (std::max(r1, r2) - 1e-5 > std::min(r1, r2) + d) return -1;  // one circle inside the other
  // a is the distance from c1 to the common chord and h half that chord's length: radii 5 and 5 at
  // distance 6 give a = 3 and h = 4. p lies to the left of the direction from c1 to c2, q to the
  // right.
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double h2 = r1 * r1 - a * a;
  // Circles touching from inside can make h2 slightly negative by rounding. They still return 2,
  // with both points at or near the same place.
  const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  const GeoPoint2d m = Moved(*c1, a, angle);
  Put(p, Moved(m, h, angle + kGeoHalfPi));
  Put(q, Moved(m, h, angle - kGeoHalfPi));
  return 2;
}

// Takes the crossings of the endless line with the full circle and filters them twice. b is tested
// first because a rejected a is replaced by b; n tells whether that b still counts. No survivor
// gives -1, never 0, and a single one is written to both outputs.
int iGeoSegmentArcIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* centre, double radius,
                            double start, double sweep, GeoPoint2d* out1, GeoPoint2d* out2) {
  GeoPoint2d a{};
  GeoPoint2d b{};
  int n = iGeoLineCircleIntersect(p0, p1, centre, radius, &a, &b);
  if (n < 1) return -1;

  // Keep the crossings within the segment (its box, widened against rounding).
  GeoBox2d box{};
  pGeoBox2dInitPoints(&box, p0, p1);
  // An axis-parallel segment has a box without width, which rounding alone could make a crossing
  // miss.
  vGeoBox2dGrow(&box, 1e-7);
  if (n == 2 && !boGeoBox2dHasXY(&box, b.x, b.y)) n = 1;
  if (!boGeoBox2dHasXY(&box, a.x, a.y)) {
    --n;
    a = b;
  }
  // ... and within the arc's sweep.
  if (n == 2 && !DirectionOnArc(start, sweep, dGeoBearing(centre, &b))) n = 1;
  if (n >= 1 && !DirectionOnArc(start, sweep, dGeoBearing(centre, &a))) {
    --n;
    a = b;
  }
  if (n < 1) return -1;
  Put(out1, a);
  Put(out2, n == 2 ? b : a);
  return n;
}

// The centre lies on the chord's perpendicular bisector, at distance h from its middle. From (0,
// 0) to (6, 0) with r = 5 and large false, h is 4 and the centre (3, -4), for a clockwise arc over
// the top.
bool boGeoArcCentre(const GeoPoint2d* p0, const GeoPoint2d* p1, double r, bool large, GeoPoint2d* centre) {
  const double chord = dGeoDistance(p0, p1);
  const double h2 = r * r - (chord / 2.0) * (chord / 2.0);
  const double angle = dGeoBearing(p0, p1);
  // The limit is on squared length: at r = 100 half the chord may be about 0.0005 too long and
  // still give a half circle. Past it, centre receives a point at distance |r| from p0 towards p1.
  if (h2 < -0.1) {  // the chord is longer than the diameter
    Put(centre, Moved(*p0, std::fabs(r), angle));
    return false;
  }
  const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
  const GeoPoint2d mid{(p0->x + p1->x) / 2.0, (p0->y + p1->y) / 2.0};
  // Short clockwise arcs (r >= 0) and long counter-clockwise arcs have their centre on the right.
  const bool left = (r >= 0.0 && large) || (r < 0.0 && !large);
  Put(centre, Moved(mid, h, left ? angle + kGeoHalfPi : angle - kGeoHalfPi));
  return true;
}

// When no arc fits, centre alone is written and the other outputs keep their values.
bool boGeoArcFrom2Points(const GeoPoint2d* p0, const GeoPoint2d* p1, double r, bool large, GeoPoint2d* centre,
                         double* radius, double* start, double* sweep) {
  GeoPoint2d c{};
  if (!boGeoArcCentre(p0, p1, r, large, &c)) {
    Put(centre, c);
    return false;
  }
  const double s = dGeoBearing(&c, p0);
  // The difference of two bearings may describe either of the two arcs between the points; the
  // branches below pick the one that agrees with large. Near pi its size cannot decide, so the
  // sign of r does.
  double w = dGeoBearing(&c, p1) - s;
  if (std::fabs(std::fabs(w) - kGeoPi) < 1e-5) {
    w = r > 0.0 ? -kGeoPi : kGeoPi;  // a half circle turns by the sign of the radius
  } else if ((large && std::fabs(w) < kGeoPi) || (!large && std::fabs(w) > kGeoPi)) {
    w = w > 0.0 ? w - kGeoTwoPi : w + kGeoTwoPi;  // the arc the other way about
  }
  Put(centre, c);
  if (radius != nullptr) *radius = std::fabs(r);
  if (start != nullptr) *start = s;
  if (sweep != nullptr) *sweep = w;
  return true;
}

// The way back from centre form to two points and a signed radius: a counter-clockwise sweep gives
// a negative radius, matching boGeoArcFrom2Points. An exact half circle is not large.
bool boGeoArcEndPoints(const GeoPoint2d* centre, double radius, double start, double sweep, GeoPoint2d* p0,
                       GeoPoint2d* p1, double* signedRadius, bool* large) {
  Put(p0, Moved(*centre, radius, start));
  Put(p1, Moved(*centre, radius, start + sweep));
  if (signedRadius != nullptr) *signedRadius = sweep > 0.0 ? -radius : radius;
  if (large != nullptr) *large = std::fabs(sweep) > kGeoPi;
  return true;
}

// Starts from the box of the two end points and pushes out a side for each axis direction the arc
// passes. Radius 1 from pi/4 over pi/2 has both ends at height 0.707 but passes pi/2, so maxY
// becomes 1.
void vGeoArcExtent(const GeoPoint2d* centre, double radius, double start, double sweep, GeoBox2d* box) {
  // The quadrant tests below read the start direction in (-pi, pi].
  const double s = dGeoAngleNormalize(start);
  const double e = s + sweep;
  const GeoPoint2d a = Moved(*centre, radius, s);
  const GeoPoint2d b = Moved(*centre, radius, e);
  pGeoBox2dInitPoints(box, &a, &b);

  const double top = centre->y + radius;
  const double bottom = centre->y - radius;
  const double right = centre->x + radius;
  const double leftX = centre->x - radius;
  if (sweep > 0.0) {
    if (s < -kGeoHalfPi && -kGeoHalfPi < e) box->minY = bottom;
    if (s < 0.0 && 0.0 < e) box->maxX = right;
    if (s < kGeoHalfPi && kGeoHalfPi < e) box->maxY = top;
    if (s < kGeoPi && kGeoPi < e) box->minX = leftX;
    // With s at most pi, a full turn ends at up to 3 pi, so the directions are tested again one
    // turn further on.
    if (e > 3.0 * kGeoHalfPi) box->minY = bottom;
    if (e > kGeoTwoPi) box->maxX = right;
    if (e > 5.0 * kGeoHalfPi) box->maxY = top;
  } else {
    if (s > kGeoHalfPi && kGeoHalfPi > e) box->maxY = top;
    if (s > 0.0 && 0.0 > e) box->maxX = right;
    if (s > -kGeoHalfPi && -kGeoHalfPi > e) box->minY = bottom;
    if (s > -kGeoPi && -kGeoPi > e) box->minX = leftX;
    if (e < -3.0 * kGeoHalfPi) box->maxY = top;
    if (e < -kGeoTwoPi) box->maxX = right;
    if (e < -5.0 * kGeoHalfPi) box->minY = bottom;
  }
}

// Compares directions alone; how far p lies from the circle plays no part.
bool boGeoAngleInArc(const GeoPoint2d* centre, double radius, double start, double sweep, const GeoPoint2d* p,
                     double tolerance) {
  const double a = dGeoBearing(centre, p);
  if (tolerance > 0.0) {
    if (radius == 0.0) return true;  // a point arc widened by any length covers every direction
    // Turns the tolerance from a length along the arc into an angle: 0.1 at radius 10 adds 0.01 at
    // each end. start moves against the sweep's direction, so the sweep grows by twice that.
    const double w = tolerance / std::fabs(radius);
    if (sweep < 0.0) {
      start += w;
      sweep -= 2.0 * w;
    } else {
      start -= w;
      sweep += 2.0 * w;
    }
    if (std::fabs(sweep) >= kGeoTwoPi) return true;
  }
  return DirectionOnArc(start, sweep, a);
}
