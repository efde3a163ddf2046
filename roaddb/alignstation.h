// Stationing on alignment lines: chainages and plan geometry.
//
// The chainage of a place on an alignment line is the line's start chainage (0.0 for a line without
// user record) plus the distance along the line from its first vertex, measured on the line's own
// elements (straights, arcs and clothoids as they are) by the foundation's line walks. Walks over the
// elements start at the start chainage and add each element's host length; an element covers
// [c, c + length].
//
// Sides are seen in the direction of growing chainage: side 1 is left, 2 right, -1 none; signed
// offsets are negative on the left and positive on the right. Undefined heights and grades are
// -99999.0. Every operation accepts a null line and then answers null, 0, -1, 0.0 or -99999.0.
#pragma once

#include "foundation/geo.h"
#include "foundation/interpolate.h"
#include "vx2gr.h"

struct SfVerLine;

// Plan point at the chainage with the direction there (at a vertex between two elements the mean of
// the incoming and outgoing direction) and, optionally, half the turn at that vertex. The element that
// holds the point, or null when the chainage lies off the line (up to 0.005 past the end still gives
// the end). point and dir are written on success only.
GrElm* boSfAlignLineGetPointAtChain(const GrLine* line, double chain, GeoPoint2d* point, double* dir,
                                    double* halfTurn = nullptr);
// Nearest element whose perpendicular foot of p lies within maxDist, with the foot and its chainage;
// null when there is none (outs untouched). foot and chain optional.
GrElm* pSfAlignLineFindStation(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                               double* chain);
bool boSfAlignLineGetChainAtPoint(const GrLine* line, const GeoPoint2d& p, double maxDist, GeoPoint2d* foot,
                                  double* chain);
// {start chainage, start chainage + line length}.
void vSfAlignLineGetChainRange(const GrLine* line, DblRange* range);
// Start chainage of an element (start + total length for an element not in the line).
double dSfAlignLineElmStartChain(const GrLine* line, const GrElm* elm);
// The first element whose end chainage + 0.0001 reaches the chainage; null before start - 0.0001 and
// beyond the last element. At an element boundary the element that ends there.
GrElm* pSfAlignLineElmAtChain(const GrLine* line, double chain);
// The element at a 0-based index with its start chainage (the line's start chainage when null).
GrElm* pSfAlignLineElmByIndex(const GrLine* line, int index, double* startChain);
// 1-based position of the element and its start chainage; -1 (start untouched) when not in the line.
int iSfAlignLineElmIndex(const GrLine* line, const GrElm* elm, double* startChain);
// Signed radius of the two-point arc that holds the chainage (the first element with
// c <= chain <= c + length); 0.0 when that element is no two-point arc or none holds the chainage.
double dSfAlignLineArcRadiusAt(const GrLine* line, double chain);
// Signed offset of p from the nearest element within maxDist, by the side of p against it: 1 with
// the offset written; 0 when p lies on the element's line (offset the unsigned distance) or no
// element lies within maxDist (offset untouched).
bool boSfAlignLineGetOffset(const GrLine* line, const GeoPoint2d& p, double maxDist, double* offset);
// Side of p: 1 left, 2 right, -1 when no element is found within maxDist.
int iSfAlignLineSideOfPoint(const GrLine* line, const GeoPoint2d& p, double maxDist);
// Without a range: the line's length from its start chainage. With one: the summed lengths of the
// whole elements that reach into [from - 0.001, to + 0.001] and the start chainage of the first.
void vSfAlignLineLengthInRange(const GrLine* line, const DblRange* range, double* startChain, double* length);
// True when the vertical alignment (the given one, else the line's own) has points and spans the
// line's chainage range within 0.00049 at both ends.
bool boSfAlignLineVerLineCovers(const GrLine* line, const SfVerLine* verLine);
// Height of the line's own geometry at the chainage: a 2D line's constant height, or the height
// along a 3D line's elements; -99999.0 when there is none.
double dSfAlignLineHeightAt(const GrLine* line, double chain);
// The same with the grade (0.0 when none is defined). At a vertex the grade is the mean of the two
// elements' grades where both are defined.
double dSfAlignLineHeightGradeAt(const GrLine* line, double chain, double* grade);
