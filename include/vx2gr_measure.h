// Host graphics database: measures and geometric operations over lines, polygons and nets.
//
// Included by vx2gr.h. Angles are radians counter-clockwise from the positive x axis; distances are
// plan distances unless said otherwise. Arcs and clothoids follow the sign rule of vx2gr.h (positive
// radius: centre to the right of the direction of travel).
#pragma once

#include "foundation/geo.h"

struct GrLine;
struct GrElm;
struct GrNet;
using GrPolygon = GrLine;
struct GrLineSet;
using GrPolygonSet = GrLineSet;

// Common points: two points are one when their plan distance is within the hit radius.
double dViGetCommonPointHitRadius();
double dViSetCommonPointHitRadius(double radius);  // returns the former radius
bool boViIsCommonPoint(const GeoPoint2d& p, const GeoPoint2d& q);
bool boViIsCommonPoint(const GeoPoint3d& p, const GeoPoint3d& q);

// Lengths and areas. Part areas are signed; centroid may be null.
double dLiElmLength(const GrLine* line, const GrElm* elm);
double dLiLineLength(const GrLine* line);
double dLiLinePartLength(const GrLine* line, const GrElm* partFirst);
double dLiLinePartArea(const GrLine* line, const GrElm* partFirst, GeoPoint2d* centroid);
double dLiLineArea(const GrLine* line, GeoPoint2d* centroid);
double dYgPolygonArea(const GrPolygon* polygon, GeoPoint2d* centroid);
double dYgPolygonPartArea(const GrPolygon* polygon, const GrElm* partFirst, GeoPoint2d* centroid);

// Stations. The station of an element is the sum of dLiElmLength over the elements before it, added
// in chain order. The line keeps a table of them between changes (built at the first question after
// one), so both look-ups cost no walk over the line.
// Station of elm; the line's length when elm is not one of its elements; 0 for a null line.
double dLiElmStation(const GrLine* line, const GrElm* elm);
// Within the part that holds `from` (from `from` to the first element of kind 97 or 98 after it): the
// first element whose stretch ends at or after station s (station + length >= s), else the part's last
// element, with its station. `from` itself when a stretch of the line has a negative or undefined
// length. Null for a null line or an element not of the line.
GrElm* LiLinePartElmAtStation(const GrLine* line, const GrElm* from, double s, double* station);

// Directions and curve data of the stretch that starts at an element.
bool boLiElmEndDirs(const GrLine* line, const GrElm* elm, double* startDir, double* endDir);
bool boLiElmGetStartDelta(const GrLine* line, const GrElm* elm, GeoPoint2d* centre, double* radius,
                          double* startAngle, double* sweep);
// Side of p against the element's stretch taken as a whole line: the straight's infinite line, the
// arc's full circle, the clothoid with its end tangents run on. Positive on the right of the direction
// of travel, negative on the left, 0 on that line (within 1e-9); the magnitude is p's distance from it
// (for a clothoid, from the nearest point's tangent). 0 for an element without a stretch.
double dLiElmSideOfPoint(const GrLine* line, const GrElm* elm, const GeoPoint2d& p);
// Point and direction at distance s along the element's stretch, moved sideways by offset.
bool boLiElmGet2d3dOffsetPoint(const GrLine* line, const GrElm* elm, double s, double offset,
                               GeoPoint3d* p, double* dir);
// Foot of p on the element's stretch, its distance along the stretch and whether it lies beyond it.
bool boLiElmNormalTo(const GrLine* line, const GrElm* elm, const GeoPoint2d& p, GeoPoint2d* foot,
                     double* along, int* beyond);

// Searches (null: nothing within maxDist).
GrElm* LiLineFindNearestSeg(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                            double* dist);
GrElm* LiLineFindNearestVertex(const GrLine* line, const GeoPoint2d& p, double maxDist,
                               GeoPoint2d* foot, double* dist);

// Crossings of the element's stretch with the segment ab: the count (0 to 2), the points, and per
// point a flag that is 0 for a crossing on the element itself.
int iLiElmIntersectLine(const GrLine* line, const GrElm* elm, const GeoPoint2d& a, const GeoPoint2d& b,
                        GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2);
int iYgElmIntersectLine(const GrPolygon* polygon, const GrElm* elm, const GeoPoint2d& a,
                        const GeoPoint2d& b, GeoPoint2d* p1, GeoPoint2d* p2, int* flag1, int* flag2);

// Curve splitting: piece counts and the clothoid walker (one clothoid at a time).
int iGrArcSplitCount(double tolerance, double radius, double sweep);
int iGrClotoideSplitCount(double tolerance, double startRadius, double endRadius, double length);
bool boVgClotoideInit(const GeoPoint3d& start, const GeoPoint3d& end, double startRadius,
                      double endRadius, double parameter, double* length);
bool boVgClotoideGetP(double s, GeoPoint2d* p, double* dir);
