// Intersections and circular arcs in the plan (or in a section plane).
//
// Crossings of lines, segments and circles, the foot of a point on a segment, point-to-segment
// distance, point in triangle, and circular arcs in two forms. All points are GeoPoint2d (use GeoXY
// for a GeoPoint3d); angles are radians counter-clockwise from the x axis.
//
// Result codes of the intersection operations: -1 degenerate input or no crossing, 0 the lines cross
// outside the segments, 1 or 2 the number of crossing points. Out pointers may be null.
//
// Arc forms and their sign convention (shared by the host graphics database's arcs and clothoids):
// - End-point form: start point p0, end point p1, signed radius r and a large-arc flag. A positive
//   radius turns clockwise (a right-hand turn): the short arc (flag clear) has its centre to the right
//   of the direction p0 -> p1. A negative radius turns counter-clockwise (left-hand): the short arc has
//   its centre to the left. With the flag set the arc is the long way round the same turn direction,
//   so its centre lies on the other side of the chord.
// - Centre form: centre, radius (positive), start direction and signed sweep, positive
//   counter-clockwise and negative clockwise; the end direction is start + sweep. A positive radius
//   of the end-point form becomes a negative sweep, and a positive sweep a negative radius.
// Example: p0 (0,0), p1 (2,0), r = 2, flag clear: centre (1, -sqrt(3)), start 2pi/3, sweep -pi/3.
#pragma once

#include "foundation/geo.h"

// t such that p0 + t*(p1 - p0) lies on the infinite line through q0 and q1. With d = q1 - q0,
// x1 = (p0 - q0) x d and x2 = (p1 - p0) x d: when |x2| < 1e-6 the lines count as parallel (false) if
// |x1| > 1.0 or |x2| < 1e-9; otherwise t = -x1 / x2.
bool boGeoLineCrossParam(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y, double q1x,
                         double q1y, double* t);

// Crossing of the infinite lines p0-p1 and q0-q1; false when either pair of points is closer than
// 0.001 in |dx| + |dy| or the lines are parallel.
bool boGeoLinesIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* q0, const GeoPoint2d* q1,
                         GeoPoint2d* out);

// Crossing of the segments p0-p1 and q0-q1: -1 when either is shorter than 0.001 in |dx| + |dy| or
// they are parallel; else out gets the crossing of the two lines and the result is 1 when it lies at
// a parameter in [0, 1) on both segments (a start point counts, an end point does not), else 0.
int iGeoSegmentsIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* q0, const GeoPoint2d* q1,
                          GeoPoint2d* out);

// Foot of p on the line a-b: -1 when a and b are equal by boGeoEqual in x and y (or the parameter is
// not finite); else foot = a + t*(b - a) and the result is 1 for 0 <= t <= 1, else 0.
int iGeoProjectOnSegment(const GeoPoint2d* p, const GeoPoint2d* a, const GeoPoint2d* b, GeoPoint2d* foot);

// Squared distance from p to the segment a-b; 99999999.9 when |b - a|^2 is 0 by boGeoEqual.
double dGeoSegmentDistSq(double ax, double ay, double bx, double by, double px, double py);

// p lies in the box of a and b widened by tolerance on every side (a box test, not a distance).
bool boGeoPointNearSegment(const GeoPoint2d* a, const GeoPoint2d* b, const GeoPoint2d* p, double tolerance);

// (x, y) lies in the triangle a, b, c or within a squared distance of 1e-8 of one of its edges.
bool boGeoPointInTriangle(double x, double y, const GeoPoint2d* a, const GeoPoint2d* b, const GeoPoint2d* c);

// Infinite line p0-p1 and the circle (centre, r): -1 none, 1 tangent (both outs the foot of the
// centre), 2 crossings with out1 backwards and out2 forwards along the direction p0 -> p1.
int iGeoLineCircleIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* centre, double r,
                            GeoPoint2d* out1, GeoPoint2d* out2);

// Two circles: -1 none (also concentric or one inside the other), 1 touching from outside (p = q),
// 2 crossings (p = q when they touch from inside).
int iGeoCirclesIntersect(const GeoPoint2d* c1, double r1, const GeoPoint2d* c2, double r2, GeoPoint2d* p,
                         GeoPoint2d* q);

// Segment p0-p1 and the arc in centre form: 1 or 2 crossings (out2 = out1 when one), -1 none.
int iGeoSegmentArcIntersect(const GeoPoint2d* p0, const GeoPoint2d* p1, const GeoPoint2d* centre, double radius,
                            double start, double sweep, GeoPoint2d* out1, GeoPoint2d* out2);

// Centre of the arc of radius |r| through p0 and p1, chosen by the sign of r and the flag (above).
// When the chord is too long for the radius (r^2 - (chord/2)^2 below -0.1) the result is false and the
// centre is put at |r| from p0 towards p1; a chord within that slack gives the chord's midpoint.
bool boGeoArcCentre(const GeoPoint2d* p0, const GeoPoint2d* p1, double r, bool large, GeoPoint2d* centre);

// Centre form of an arc in end-point form; false when boGeoArcCentre fails.
bool boGeoArcFrom2Points(const GeoPoint2d* p0, const GeoPoint2d* p1, double r, bool large, GeoPoint2d* centre,
                         double* radius, double* start, double* sweep);

// End-point form of an arc in centre form; always true.
bool boGeoArcEndPoints(const GeoPoint2d* centre, double radius, double start, double sweep, GeoPoint2d* p0,
                       GeoPoint2d* p1, double* signedRadius, bool* large);

// Box of an arc in centre form.
void vGeoArcExtent(const GeoPoint2d* centre, double radius, double start, double sweep, GeoBox2d* box);

// The direction from centre to p lies within the arc, widened at both ends by tolerance (a length
// along the arc) when tolerance > 0.
bool boGeoAngleInArc(const GeoPoint2d* centre, double radius, double start, double sweep, const GeoPoint2d* p,
                     double tolerance);
