// Geometry primitives and the tolerance compare.
#include "foundation/geo.h"

#include <algorithm>
#include <cmath>

// ---- Tolerance and numbers -------------------------------------------------------------------------

bool boGeoEqual(double a, double b) { return std::fabs(b - a) < kGeoTolerance; }

// Takes only zero and magnitudes up to 1.7e-300, with no use of kGeoTolerance. NaN fails both
// comparisons and gives false.
bool boGeoIsZero(double v) { return v >= -1.7e-300 && v <= 1.7e-300; }

double dGeoRoundToStep(double v, double step) {
  if (step == 0.0) return v;  // no grid to round to
  const double n = v / step;
  // With a positive step, halves go away from zero: for step 0.5, 1.25 gives n = 2.5, k = 3 and
  // 1.5, while -1.25 gives k = -3 and -1.5.
  const double k = v >= 0.0 ? std::floor(n + 0.5) : std::ceil(n - 0.5);
  return k * step;
}

// ---- Angles and directions -------------------------------------------------------------------------
// Whole turns are taken off with an exact remainder, so that any input ends, however large; NaN and
// infinite angles come back as NaN.

double dGeoAngleNormalize(double a) {
  double r = std::fmod(a, kGeoTwoPi);  // (-2pi, 2pi), the sign of a
  // One correction is enough, as the remainder is less than a full turn. The upper end pi stays
  // and -pi becomes pi; 3pi/2 becomes -pi/2.
  if (r > kGeoPi) r -= kGeoTwoPi;
  else if (r <= -kGeoPi) r += kGeoTwoPi;
  return r;
}

// The counterclockwise turn that leads from a to b. A difference that is already positive is
// returned as it is, even beyond a full turn; only a negative one is wrapped. From 3pi/2 to pi/2
// the difference is -pi, which becomes pi.
double dGeoAngleSweepCcw(double a, double b) {
  const double d = b - a;
  if (d >= 0.0) return d;  // b already at or above a
  if (std::isnan(d)) return d;
  double r = std::fmod(d, kGeoTwoPi);  // (-2pi, 0], or NaN for an infinite angle
  // An exact number of turns leaves a zero remainder, which must stay zero and not become a full
  // turn.
  if (r < 0.0) r += kGeoTwoPi;
  return r;
}

// A negative angle taken into [0, 2pi).
static double PositiveTurn(double a) {
  // The negated test also lets NaN through unchanged. Angles of 0 or more are not reduced, even
  // when they exceed a turn.
  if (!(a < 0.0)) return a;
  double r = std::fmod(a, kGeoTwoPi);
  if (r < 0.0) r += kGeoTwoPi;
  return r;
}

// The signed turn from b to a. For inputs below 2pi both terms lie within one turn, so a single
// correction brings the result between -pi and pi; larger positive inputs are not reduced and can
// end outside that range. With a = pi/4 and b = 7pi/4 the difference is -3pi/2, which becomes
// pi/2.
double dGeoAngleDiff(double a, double b) {
  double d = PositiveTurn(a) - PositiveTurn(b);
  if (d > kGeoPi) d -= kGeoTwoPi;
  else if (d < -kGeoPi) d += kGeoTwoPi;
  return d;
}

double dGeoBearingXY(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  // Points this close on both axes count as the same place and get bearing 0, because a direction
  // between them would be mostly rounding noise.
  if (std::fabs(dx) < 0.0001 && std::fabs(dy) < 0.0001) return 0.0;
  // Radians from the positive x axis, counterclockwise, between -pi and pi.
  return std::atan2(dy, dx);
}

double dGeoBearing(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoBearingXY(p->x, p->y, q->x, q->y); }
// Height plays no part: this is the bearing in the XY plane.
double dGeoBearing(const GeoPoint3d* p, const GeoPoint3d* q) { return dGeoBearingXY(p->x, p->y, q->x, q->y); }
double dGeoPoint2dBearingTo(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoBearing(p, q); }

// Adds to the values already there, so x and y must hold the start point. From (1, 1), distance 2
// at angle pi/2 leads to about (1, 3).
void vGeoMovePolar(double* x, double* y, double distance, double angle) {
  *x += distance * std::cos(angle);
  *y += distance * std::sin(angle);
}

void vGeoPoint2dMovePolar(GeoPoint2d* p, double distance, double angle) {
  vGeoMovePolar(&p->x, &p->y, distance, angle);
}
void vGeoPoint2dMovePolar2(GeoPoint2d* p, double distance, double angle) {
  vGeoPoint2dMovePolar(p, distance, angle);
}

void vGeoPoint2dRotate(GeoPoint2d* p, const GeoPoint2d* centre, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Both offsets are taken before p changes, because the new y still needs the old x. Turning (1,
  // 0) about the origin by pi/2 gives about (0, 1).
  const double dx = p->x - centre->x;
  const double dy = p->y - centre->y;
  p->x = centre->x + dx * c - dy * s;
  p->y = centre->y + dx * s + dy * c;
}

// Factor 1 keeps the point, 0 moves it onto the centre and a negative factor carries it to the
// opposite side. Scaling (3, 1) about (1, 1) by 2 gives (5, 1).
void vGeoPoint2dScale(GeoPoint2d* p, const GeoPoint2d* centre, double factor) {
  p->x = centre->x + (p->x - centre->x) * factor;
  p->y = centre->y + (p->y - centre->y) * factor;
}

// ---- Distances -------------------------------------------------------------------------------------

double dGeoDistanceXY(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }
double dGeoDistance(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoDistanceXY(p->x, p->y, q->x, q->y); }
// Measures in the XY plane even for 3D points: (0, 0, 0) to (3, 4, 12) gives 5, where
// dGeoDistance3d gives 13.
double dGeoDistance(const GeoPoint3d* p, const GeoPoint3d* q) { return dGeoDistanceXY(p->x, p->y, q->x, q->y); }

double dGeoDistance3d(const GeoPoint3d* p, const GeoPoint3d* q) {
  const double dx = q->x - p->x;
  const double dy = q->y - p->y;
  const double dz = q->z - p->z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double dGeoPoint2dDistanceTo(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoDistance(p, q); }
double dGeoPoint2dDistanceTo2(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoDistance(p, q); }
double dGeoPoint2dDistanceTo3(const GeoPoint2d* p, const GeoPoint2d* q) { return dGeoDistance(p, q); }
// This one includes z, unlike the dGeoDistance overload that takes the same point type.
double dGeoPoint3dDistanceTo(const GeoPoint3d* p, const GeoPoint3d* q) { return dGeoDistance3d(p, q); }

// ---- Points ----------------------------------------------------------------------------------------

GeoPoint2d GeoXY(const GeoPoint3d* p) { return GeoPoint2d{p->x, p->y}; }

GeoPoint2d* pGeoPoint2dInit(GeoPoint2d* p) { return pGeoPoint2dInitXY(p, 0.0, 0.0); }
// Works on storage the caller provides and returns the same pointer; nothing is allocated.
GeoPoint2d* pGeoPoint2dInitXY(GeoPoint2d* p, double x, double y) {
  p->x = x;
  p->y = y;
  return p;
}
GeoPoint2d* pGeoPoint2dInitFloats(GeoPoint2d* p, float x, float y) { return pGeoPoint2dInitXY(p, x, y); }
GeoPoint2d* pGeoPoint2dInitCopy(GeoPoint2d* p, const GeoPoint2d* src) { return pGeoPoint2dInitXY(p, src->x, src->y); }
void vGeoPoint2dSet(GeoPoint2d* p, double x, double y) { pGeoPoint2dInitXY(p, x, y); }
void vGeoPoint2dAssign(GeoPoint2d* p, const GeoPoint2d* src) { pGeoPoint2dInitXY(p, src->x, src->y); }

GeoPoint3d* pGeoPoint3dInit(GeoPoint3d* p) { return pGeoPoint3dInitXYZ(p, 0.0, 0.0, 0.0); }
GeoPoint3d* pGeoPoint3dInitXYZ(GeoPoint3d* p, double x, double y, double z) {
  p->x = x;
  p->y = y;
  p->z = z;
  return p;
}
GeoPoint3d* pGeoPoint3dInitFloats(GeoPoint3d* p, float x, float y, float z) { return pGeoPoint3dInitXYZ(p, x, y, z); }
GeoPoint3d* pGeoPoint3dInitCopy(GeoPoint3d* p, const GeoPoint3d* src) {
  return pGeoPoint3dInitXYZ(p, src->x, src->y, src->z);
}
// A 2D source carries no height, so z becomes 0 and any earlier z of the target is lost.
GeoPoint3d* pGeoPoint3dInit2d(GeoPoint3d* p, const GeoPoint2d* src) { return pGeoPoint3dInitXYZ(p, src->x, src->y, 0.0); }
void vGeoPoint3dAssign2d(GeoPoint3d* p, const GeoPoint2d* src) { pGeoPoint3dInitXYZ(p, src->x, src->y, 0.0); }
void vGeoPoint3dSet(GeoPoint3d* p, double x, double y, double z) { pGeoPoint3dInitXYZ(p, x, y, z); }
void vGeoPoint3dAssign(GeoPoint3d* p, const GeoPoint3d* src) { pGeoPoint3dInitXYZ(p, src->x, src->y, src->z); }

// t is not limited to 0..1: 0 gives a, 1 gives b up to rounding, and values outside continue along
// the line. The coordinates are computed before out is written, so out may be a or b.
void vGeoPoint3dLerp(const GeoPoint3d* a, const GeoPoint3d* b, GeoPoint3d* out, double t) {
  pGeoPoint3dInitXYZ(out, a->x + t * (b->x - a->x), a->y + t * (b->y - a->y), a->z + t * (b->z - a->z));
}

// ---- 2D boxes --------------------------------------------------------------------------------------

GeoBox2d* pGeoBox2dInit(GeoBox2d* box) {
  // Code that extends a fresh box relies on these start values giving way to the first point, so
  // the minimum must lie above and the maximum below any real coordinate.
  return pGeoBox2dInitValues(box, kGeoBoxEmptyMin, kGeoBoxEmptyMin, kGeoBoxEmptyMax, kGeoBoxEmptyMax);
}
void vGeoBox2dSetEmpty(GeoBox2d* box) { pGeoBox2dInit(box); }
void vGeoBox2dReset(GeoBox2d* box) { pGeoBox2dInit(box); }

GeoBox2d* pGeoBox2dInitValues(GeoBox2d* box, double minX, double minY, double maxX, double maxY) {
  box->minX = minX;
  box->minY = minY;
  box->maxX = maxX;
  box->maxY = maxY;
  return box;
}

// Bounds only move outwards. All four are computed before the call writes them, so out may be box
// itself, which the AddPoint functions rely on.
static void ExtendXY(const GeoBox2d* box, double x, double y, GeoBox2d* out) {
  pGeoBox2dInitValues(out, std::min(box->minX, x), std::min(box->minY, y), std::max(box->maxX, x),
                      std::max(box->maxY, y));
}

// The points may be any two opposite corners: (5, 1) and (2, 4) give minimum (2, 1) and maximum
// (5, 4).
GeoBox2d* pGeoBox2dInitPoints(GeoBox2d* box, const GeoPoint2d* p, const GeoPoint2d* q) {
  pGeoBox2dInit(box);
  ExtendXY(box, p->x, p->y, box);
  ExtendXY(box, q->x, q->y, box);
  return box;
}
GeoBox2d* pGeoBox2dInitPoints(GeoBox2d* box, const GeoPoint3d* p, const GeoPoint3d* q) {
  const GeoPoint2d a = GeoXY(p);
  const GeoPoint2d b = GeoXY(q);
  return pGeoBox2dInitPoints(box, &a, &b);
}
GeoBox2d* pGeoBox2dInitPoints2(GeoBox2d* box, const GeoPoint2d* p, const GeoPoint2d* q) {
  return pGeoBox2dInitPoints(box, p, q);
}

void vGeoBox2dExtend(const GeoBox2d* box, const GeoPoint2d* p, GeoBox2d* out) { ExtendXY(box, p->x, p->y, out); }
void vGeoBox2dExtend(const GeoBox2d* box, const GeoPoint3d* p, GeoBox2d* out) { ExtendXY(box, p->x, p->y, out); }
void vGeoBox2dAddPoint(GeoBox2d* box, const GeoPoint2d* p) { ExtendXY(box, p->x, p->y, box); }
void vGeoBox2dAddPoint(GeoBox2d* box, const GeoPoint3d* p) { ExtendXY(box, p->x, p->y, box); }
void vGeoBox2dAddPoint2(GeoBox2d* box, const GeoPoint2d* p) { ExtendXY(box, p->x, p->y, box); }

// The result also covers any gap between the two boxes. As in ExtendXY, out may be one of the
// inputs, and vGeoBox2dAddBox uses that.
void vGeoBox2dUnion(const GeoBox2d* a, const GeoBox2d* b, GeoBox2d* out) {
  pGeoBox2dInitValues(out, std::min(a->minX, b->minX), std::min(a->minY, b->minY), std::max(a->maxX, b->maxX),
                      std::max(a->maxY, b->maxY));
}
void vGeoBox2dAddBox(GeoBox2d* box, const GeoBox2d* other) { vGeoBox2dUnion(box, other, box); }

// Points on the edges count as inside. A NaN coordinate fails the comparisons and counts as
// outside.
bool boGeoXYInBox2d(double x, double y, const GeoBox2d* box) {
  return x >= box->minX && x <= box->maxX && y >= box->minY && y <= box->maxY;
}
bool boGeoBox2dHasXY(const GeoBox2d* box, double x, double y) { return boGeoXYInBox2d(x, y, box); }

// The boxes miss each other only when one ends before the other begins on some axis. Touching
// counts as overlap: x ranges 0..2 and 2..5 meet at 2.
bool boGeoBox2dOverlap(const GeoBox2d* a, const GeoBox2d* b) {
  return !(a->minX > b->maxX || b->minX > a->maxX || a->minY > b->maxY || b->minY > a->maxY);
}
bool boGeoBox2dOverlapsBox(const GeoBox2d* a, const GeoBox2d* b) { return boGeoBox2dOverlap(a, b); }

// common is optional and stays untouched when the boxes miss each other. Boxes that merely touch
// give true with a common box of zero width or height.
bool boGeoBox2dIntersect(const GeoBox2d* a, const GeoBox2d* b, GeoBox2d* common) {
  if (!boGeoBox2dOverlap(a, b)) return false;
  if (common != nullptr)
    pGeoBox2dInitValues(common, std::max(a->minX, b->minX), std::max(a->minY, b->minY), std::min(a->maxX, b->maxX),
                        std::min(a->maxY, b->maxY));
  return true;
}

// One axis at the limit is enough to make the whole box unset.
bool boGeoBox2dIsUnset(const GeoBox2d* box) { return box->minX >= kGeoBoxUnsetMin || box->minY >= kGeoBoxUnsetMin; }

// Empty means unset, inverted by more than 1e-6 on either axis, or shrunk to a point. A box with
// no width but a real height is not empty, so the box of a vertical line still counts.
bool boGeoBox2dIsEmpty(const GeoBox2d* box) {
  if (boGeoBox2dIsUnset(box)) return true;
  const double sx = dGeoBox2dSizeX(box);
  const double sy = dGeoBox2dSizeY(box);
  if (sx < -1e-6 || sy < -1e-6) return true;
  return boGeoEqual(sx, 0.0) && boGeoEqual(sy, 0.0);
}

// Each side moves by d, so both sizes change by 2d. A negative d shrinks the box and can turn it
// inside out.
void vGeoBox2dGrow(GeoBox2d* box, double d) {
  box->minX -= d;
  box->minY -= d;
  box->maxX += d;
  box->maxY += d;
}

// The centre stays where it is: an x range of 0..10 scaled by 0.5 becomes 2.5..7.5. A negative
// factor would swap minimum and maximum.
void vGeoBox2dScale(GeoBox2d* box, double factor) {
  const double cx = (box->minX + box->maxX) / 2.0;
  const double cy = (box->minY + box->maxY) / 2.0;
  const double hx = (box->maxX - box->minX) / 2.0 * factor;
  const double hy = (box->maxY - box->minY) / 2.0 * factor;
  pGeoBox2dInitValues(box, cx - hx, cy - hy, cx + hx, cy + hy);
}

double dGeoBox2dSizeX(const GeoBox2d* box) { return box->maxX - box->minX; }
double dGeoBox2dSizeY(const GeoBox2d* box) { return box->maxY - box->minY; }

double dGeoBox2dArea(const GeoBox2d* box) {
  const double sx = dGeoBox2dSizeX(box);
  const double sy = dGeoBox2dSizeY(box);
  // Without this test two negative sizes would multiply to a positive area.
  if (sx < 0.0 || sy < 0.0) return 0.0;  // an unset or inverted box holds no area
  return sx * sy;
}

// ---- 3D boxes --------------------------------------------------------------------------------------

GeoBox3d* pGeoBox3dInit(GeoBox3d* box) {
  return pGeoBox3dInitValues(box, kGeoBoxEmptyMin, kGeoBoxEmptyMin, kGeoBoxEmptyMin, kGeoBoxEmptyMax, kGeoBoxEmptyMax,
                             kGeoBoxEmptyMax);
}
void vGeoBox3dSetEmpty(GeoBox3d* box) { pGeoBox3dInit(box); }

GeoBox3d* pGeoBox3dInitValues(GeoBox3d* box, double minX, double minY, double minZ, double maxX, double maxY,
                              double maxZ) {
  box->minX = minX;
  box->minY = minY;
  box->minZ = minZ;
  box->maxX = maxX;
  box->maxY = maxY;
  box->maxZ = maxZ;
  return box;
}

GeoBox3d* pGeoBox3dInitPoints(GeoBox3d* box, const GeoPoint3d* p, const GeoPoint3d* q) {
  pGeoBox3dInit(box);
  vGeoBox3dAddPoint(box, p);
  vGeoBox3dAddPoint(box, q);
  return box;
}

// Widens the box in place, so it must have been initialised before its first point.
void vGeoBox3dAddPoint(GeoBox3d* box, const GeoPoint3d* p) {
  box->minX = std::min(box->minX, p->x);
  box->minY = std::min(box->minY, p->y);
  box->minZ = std::min(box->minZ, p->z);
  box->maxX = std::max(box->maxX, p->x);
  box->maxY = std::max(box->maxY, p->y);
  box->maxZ = std::max(box->maxZ, p->z);
}

// Points on any of the six faces count as inside.
bool boGeoBox3dHasPoint(const GeoBox3d* box, const GeoPoint3d* p) {
  return p->x >= box->minX && p->x <= box->maxX && p->y >= box->minY && p->y <= box->maxY && p->z >= box->minZ &&
         p->z <= box->maxZ;
}

// One unset or inverted axis makes the box empty, but a box counts as a point only when all three
// sizes are near zero. A flat box with some extent in x is therefore not empty.
bool boGeoBox3dIsEmpty(const GeoBox3d* box) {
  if (box->minX >= kGeoBoxUnsetMin || box->minY >= kGeoBoxUnsetMin || box->minZ >= kGeoBoxUnsetMin) return true;
  const double sx = dGeoBox3dSizeX(box);
  const double sy = dGeoBox3dSizeY(box);
  const double sz = dGeoBox3dSizeZ(box);
  if (sx < -1e-6 || sy < -1e-6 || sz < -1e-6) return true;
  return boGeoEqual(sx, 0.0) && boGeoEqual(sy, 0.0) && boGeoEqual(sz, 0.0);
}

double dGeoBox3dSizeX(const GeoBox3d* box) { return box->maxX - box->minX; }
double dGeoBox3dSizeY(const GeoBox3d* box) { return box->maxY - box->minY; }
double dGeoBox3dSizeZ(const GeoBox3d* box) { return box->maxZ - box->minZ; }

// ---- Planes ----------------------------------------------------------------------------------------

GeoPlane* pGeoPlaneFrom3Points(const GeoPoint3d* p0, const GeoPoint3d* p1, const GeoPoint3d* p2, GeoPlane* plane) {
  // The cross product of the two edges from p0 is the normal, so swapping p1 and p2 flips its
  // direction. (0, 0, 5), (1, 0, 5) and (0, 1, 5) give normal (0, 0, 1) and d = 5.
  const double ux = p1->x - p0->x, uy = p1->y - p0->y, uz = p1->z - p0->z;
  const double vx = p2->x - p0->x, vy = p2->y - p0->y, vz = p2->z - p0->z;
  double a = uy * vz - uz * vy;
  double b = uz * vx - ux * vz;
  double c = ux * vy - uy * vx;
  const double len = std::sqrt(a * a + b * b + c * c);
  // len is twice the area of the triangle, so very small triangles are refused along with points
  // in one line.
  if (boGeoEqual(len, 0.0)) {
    // The points lie in one line and span no plane: hand back a zero plane that no caller can take
    // for a real one.
    plane->a = plane->b = plane->c = plane->d = 0.0;
    return nullptr;
  }
  // Scaling the normal to length 1 makes dGeoPlaneDistance return a real length.
  a /= len;
  b /= len;
  c /= len;
  plane->a = a;
  plane->b = b;
  plane->c = c;
  // Points of the plane satisfy a*x + b*y + c*z = d; the functions below subtract d accordingly.
  plane->d = a * p0->x + b * p0->y + c * p0->z;
  return plane;
}

bool boGeoPlaneZAt(const GeoPlane* plane, double x, double y, double* z) {
  // A vertical plane has no single height at x, y, and dividing by its near-zero c would give a
  // meaningless one. The zero plane of a failed pGeoPlaneFrom3Points ends here too. Otherwise, a =
  // 0, b = 0.6, c = 0.8 and d = 4 give z = 1.25 at (0, 5).
  if (boGeoEqual(plane->c, 0.0)) {
    *z = 0.0;
    return false;
  }
  *z = (plane->d - plane->a * x - plane->b * y) / plane->c;
  return true;
}

// Finds t so that p0 + t * (p1 - p0) lies on the plane, which suits vGeoPoint3dLerp with the same
// points. For the plane z = 5 and heights 2 and 8, the distance -3 over div -6 gives 0.5. A t
// outside 0..1 means the crossing lies beyond the segment.
bool boGeoPlaneLineParam(const GeoPlane* plane, const GeoPoint3d* p0, const GeoPoint3d* p1, double* t) {
  const double div =
      plane->a * (p0->x - p1->x) + plane->b * (p0->y - p1->y) + plane->c * (p0->z - p1->z);
  // Zero means a line parallel to the plane or two equal points; t is then left unwritten. The
  // test is exact, so a nearly parallel line still succeeds with a very large t.
  if (div == 0.0) return false;
  *t = dGeoPlaneDistance(plane, p0) / div;
  return true;
}

// The sign tells the side, positive where the normal points. The value is a true distance only for
// a normal of length 1.
double dGeoPlaneDistanceXYZ(const GeoPlane* plane, double x, double y, double z) {
  return plane->a * x + plane->b * y + plane->c * z - plane->d;
}
double dGeoPlaneDistance(const GeoPlane* plane, const GeoPoint3d* p) {
  return dGeoPlaneDistanceXYZ(plane, p->x, p->y, p->z);
}
