// Geometry primitives and the tolerance compare.
//
// Plan coordinates (x, y) and heights (z) in metres; angles in radians counter-clockwise from the
// positive x axis (the value of atan2). A GeoPoint2d and the first two fields of a GeoPoint3d are
// interchangeable for 2D operations: those read only x and y, the common ones have GeoPoint3d
// overloads, and GeoXY gives the plan point of a 3D point for the others. An empty box has every
// minimum at 99999999.9 and every maximum at -99999999.9, so that extending it by a point gives the
// point's box and a union with it gives the other box; a box counts as unset when any minimum is at
// least 99999999.899999. boGeoEqual is the program-wide tolerance compare: |b - a| < 1e-5, strictly.
// Operations take their objects by pointer; initialisers return the object they fill.
#pragma once

struct GeoPoint2d {
  double x;  // east or offset
  double y;  // north or height in a section plane
};

// A GeoPoint3d made without values is the origin (GeoPoint3d p; gives 0, 0, 0).
struct GeoPoint3d {
  double x = 0.0;  // east
  double y = 0.0;  // north
  double z = 0.0;  // height
};

struct GeoBox2d {
  double minX;  // smallest x
  double minY;  // smallest y
  double maxX;  // largest x
  double maxY;  // largest y
};

struct GeoBox3d {
  double minX;  // smallest x
  double minY;  // smallest y
  double minZ;  // smallest z
  double maxX;  // largest x
  double maxY;  // largest y
  double maxZ;  // largest z
};

struct GeoPlane {
  double a;  // normal x
  double b;  // normal y
  double c;  // normal z
  double d;  // a*x + b*y + c*z = d
};

inline constexpr double kGeoPi = 3.141592653589793;
inline constexpr double kGeoTwoPi = 6.283185307179586;
inline constexpr double kGeoHalfPi = 1.5707963267948966;
inline constexpr double kGeoBoxEmptyMin = 99999999.9;
inline constexpr double kGeoBoxEmptyMax = -99999999.9;

inline constexpr double kGeoTolerance = 1e-5;        // the tolerance compare, strict
inline constexpr double kGeoBoxUnsetMin = 99999999.899999;  // a minimum at or above this marks an unset box

// Tolerance and numbers.
bool boGeoEqual(double a, double b);
bool boGeoIsZero(double v);
// v rounded to the nearest multiple of step, halves away from zero; v itself when step is 0.
double dGeoRoundToStep(double v, double step);

// Angles and directions. Angle operations end on any input: a NaN or infinite angle gives a result
// that is not finite (NaN where whole turns would have to be taken off).
double dGeoAngleNormalize(double a);        // into (-pi, pi]
double dGeoAngleSweepCcw(double a, double b);  // counter-clockwise turn from a to b, 0 or more
double dGeoAngleDiff(double a, double b);   // a - b folded into [-pi, pi]
double dGeoBearing(const GeoPoint2d* p, const GeoPoint2d* q);  // 0 when both |dx| and |dy| < 0.0001
double dGeoBearing(const GeoPoint3d* p, const GeoPoint3d* q);
double dGeoBearingXY(double x0, double y0, double x1, double y1);
double dGeoPoint2dBearingTo(const GeoPoint2d* p, const GeoPoint2d* q);
void vGeoMovePolar(double* x, double* y, double distance, double angle);
void vGeoPoint2dMovePolar(GeoPoint2d* p, double distance, double angle);
void vGeoPoint2dMovePolar2(GeoPoint2d* p, double distance, double angle);
void vGeoPoint2dRotate(GeoPoint2d* p, const GeoPoint2d* centre, double angle);  // counter-clockwise
void vGeoPoint2dScale(GeoPoint2d* p, const GeoPoint2d* centre, double factor);

// Distances.
double dGeoDistance(const GeoPoint2d* p, const GeoPoint2d* q);  // plan distance
double dGeoDistance(const GeoPoint3d* p, const GeoPoint3d* q);  // plan distance of x and y
double dGeoDistanceXY(double x0, double y0, double x1, double y1);
double dGeoDistance3d(const GeoPoint3d* p, const GeoPoint3d* q);
double dGeoPoint2dDistanceTo(const GeoPoint2d* p, const GeoPoint2d* q);
double dGeoPoint2dDistanceTo2(const GeoPoint2d* p, const GeoPoint2d* q);
double dGeoPoint2dDistanceTo3(const GeoPoint2d* p, const GeoPoint2d* q);
double dGeoPoint3dDistanceTo(const GeoPoint3d* p, const GeoPoint3d* q);

// Points. Initialisers return the point.
GeoPoint2d GeoXY(const GeoPoint3d* p);
GeoPoint2d* pGeoPoint2dInit(GeoPoint2d* p);
GeoPoint2d* pGeoPoint2dInitXY(GeoPoint2d* p, double x, double y);
GeoPoint2d* pGeoPoint2dInitFloats(GeoPoint2d* p, float x, float y);
GeoPoint2d* pGeoPoint2dInitCopy(GeoPoint2d* p, const GeoPoint2d* src);
void vGeoPoint2dSet(GeoPoint2d* p, double x, double y);
void vGeoPoint2dAssign(GeoPoint2d* p, const GeoPoint2d* src);
GeoPoint3d* pGeoPoint3dInit(GeoPoint3d* p);
GeoPoint3d* pGeoPoint3dInitXYZ(GeoPoint3d* p, double x, double y, double z);
GeoPoint3d* pGeoPoint3dInitFloats(GeoPoint3d* p, float x, float y, float z);
GeoPoint3d* pGeoPoint3dInitCopy(GeoPoint3d* p, const GeoPoint3d* src);
GeoPoint3d* pGeoPoint3dInit2d(GeoPoint3d* p, const GeoPoint2d* src);  // z = 0
void vGeoPoint3dAssign2d(GeoPoint3d* p, const GeoPoint2d* src);       // z = 0
void vGeoPoint3dSet(GeoPoint3d* p, double x, double y, double z);
void vGeoPoint3dAssign(GeoPoint3d* p, const GeoPoint3d* src);
void vGeoPoint3dLerp(const GeoPoint3d* a, const GeoPoint3d* b, GeoPoint3d* out, double t);  // a + t(b - a)

// 2D boxes. Out arguments may be the input box.
GeoBox2d* pGeoBox2dInit(GeoBox2d* box);  // the empty value
void vGeoBox2dSetEmpty(GeoBox2d* box);
void vGeoBox2dReset(GeoBox2d* box);
GeoBox2d* pGeoBox2dInitValues(GeoBox2d* box, double minX, double minY, double maxX, double maxY);
GeoBox2d* pGeoBox2dInitPoints(GeoBox2d* box, const GeoPoint2d* p, const GeoPoint2d* q);
GeoBox2d* pGeoBox2dInitPoints(GeoBox2d* box, const GeoPoint3d* p, const GeoPoint3d* q);
GeoBox2d* pGeoBox2dInitPoints2(GeoBox2d* box, const GeoPoint2d* p, const GeoPoint2d* q);
void vGeoBox2dExtend(const GeoBox2d* box, const GeoPoint2d* p, GeoBox2d* out);
void vGeoBox2dExtend(const GeoBox2d* box, const GeoPoint3d* p, GeoBox2d* out);
void vGeoBox2dAddPoint(GeoBox2d* box, const GeoPoint2d* p);
void vGeoBox2dAddPoint(GeoBox2d* box, const GeoPoint3d* p);
void vGeoBox2dAddPoint2(GeoBox2d* box, const GeoPoint2d* p);
void vGeoBox2dUnion(const GeoBox2d* a, const GeoBox2d* b, GeoBox2d* out);
void vGeoBox2dAddBox(GeoBox2d* box, const GeoBox2d* other);
bool boGeoXYInBox2d(double x, double y, const GeoBox2d* box);  // inside or on the border
bool boGeoBox2dHasXY(const GeoBox2d* box, double x, double y);
bool boGeoBox2dOverlap(const GeoBox2d* a, const GeoBox2d* b);  // touching counts
bool boGeoBox2dOverlapsBox(const GeoBox2d* a, const GeoBox2d* b);
bool boGeoBox2dIntersect(const GeoBox2d* a, const GeoBox2d* b, GeoBox2d* common);  // common may be null
bool boGeoBox2dIsUnset(const GeoBox2d* box);
bool boGeoBox2dIsEmpty(const GeoBox2d* box);  // unset, inverted, or zero-sized on both axes
void vGeoBox2dGrow(GeoBox2d* box, double d);
void vGeoBox2dScale(GeoBox2d* box, double factor);  // about its centre
double dGeoBox2dSizeX(const GeoBox2d* box);
double dGeoBox2dSizeY(const GeoBox2d* box);
double dGeoBox2dArea(const GeoBox2d* box);  // 0 for an unset or inverted box

// 3D boxes.
GeoBox3d* pGeoBox3dInit(GeoBox3d* box);
void vGeoBox3dSetEmpty(GeoBox3d* box);
GeoBox3d* pGeoBox3dInitValues(GeoBox3d* box, double minX, double minY, double minZ, double maxX, double maxY,
                              double maxZ);
GeoBox3d* pGeoBox3dInitPoints(GeoBox3d* box, const GeoPoint3d* p, const GeoPoint3d* q);
void vGeoBox3dAddPoint(GeoBox3d* box, const GeoPoint3d* p);
bool boGeoBox3dHasPoint(const GeoBox3d* box, const GeoPoint3d* p);
bool boGeoBox3dIsEmpty(const GeoBox3d* box);
double dGeoBox3dSizeX(const GeoBox3d* box);
double dGeoBox3dSizeY(const GeoBox3d* box);
double dGeoBox3dSizeZ(const GeoBox3d* box);

// Planes. pGeoPlaneFrom3Points returns the plane with a unit normal, or null with the plane zeroed
// (a = b = c = d = 0) when the three points lie in one line (normal length 0 by boGeoEqual).
GeoPlane* pGeoPlaneFrom3Points(const GeoPoint3d* p0, const GeoPoint3d* p1, const GeoPoint3d* p2,
                               GeoPlane* plane);
bool boGeoPlaneZAt(const GeoPlane* plane, double x, double y, double* z);  // false, z = 0, when c is 0
// t such that p0 + t*(p1 - p0) lies in the plane; false when the line is parallel (divisor exactly 0).
bool boGeoPlaneLineParam(const GeoPlane* plane, const GeoPoint3d* p0, const GeoPoint3d* p1, double* t);
double dGeoPlaneDistance(const GeoPlane* plane, const GeoPoint3d* p);  // a*x + b*y + c*z - d
double dGeoPlaneDistanceXYZ(const GeoPlane* plane, double x, double y, double z);
