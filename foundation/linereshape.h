// Cleaning up and reshaping host lines and polygons, and a few measures of a line.
//
// Lines, parts and element kinds are those of foundation/linewalk.h: a part ends at the first element
// of kind 97 or 98, and a polygon's parts are rings. Plan distances are between the x, y of vertices,
// heights the z that vLiElmGetP gives; directions are those of boLiElmEndDirs. The clean-ups change
// the line in place and keep every part's end kind on the vertex that now ends it; the builders make a
// new free-standing line that the caller deletes.
//
// Undefined answers are kGeoUndefined (-99999.0). Null lines give the empty answer of each operation
// (0, false, null or nothing done).
#pragma once

#include "foundation/interpolate.h"
#include "vx2gr.h"

// Measures.
// Turn at e's vertex between the end direction of the element before e and e's start direction, in
// [0, pi]. 0.0 when e is null or first; when a direction is missing, 0.0 at the line's last element
// and kGeoUndefined elsewhere.
double dGoLineTurnAngle(const GrLine* line, const GrElm* e);
// (last z - first z) / length of a one-part line that is 3D or carries one height and has a length;
// kGeoUndefined otherwise.
double dGoLineGrade(const GrLine* line);
bool boGoLineIsClosed(const GrLine* line);   // first and last vertex are one point (boViIsCommonPoint)
bool boGoLineHasCurves(const GrLine* line);  // any element of kind 1 to 4
// One height for the whole line: a 2D line's own height; for a 3D line, the first vertex's height when
// no vertex differs from it by more than tol (false for an empty line).
bool boGoLineConstHeight(const GrLine* line, double* h, double tol);
// Mid-height between the lowest and highest vertex, else a defined height of a 2D line.
bool boGoLineMeanHeight(const GrLine* line, double* h);
// The vertex of first's part (from first to the part's last element) with the smallest x; of x equal
// by boGeoEqual the one with the smaller or equal y, so of equal points the last one.
GrElm* GoLinePartLowestVertex(const GrLine* line, const GrElm* first);

// Changes in place.
// Removes repeated vertices (one point with the vertex before) and spikes: a vertex whose neighbours
// both lie in one direction from it (bearings within 0.01 rad, stretches longer than 0.0001), as long
// as the summed area of the spike triangles removed in this call stays below areaLimit. Passes repeat
// until one removes nothing.
void vGoLineRemoveSpikes(GrLine* line, double areaLimit);
// Deletes every part whose absolute area is below areaLimit; when fewer than 3 elements remain, all go.
void vGoPolygonRemoveSmallParts(GrLine* line, double areaLimit);
// Deletes every part whose length is at most lengthLimit.
void vGoLineRemoveShortParts(GrLine* line, double lengthLimit);
// Makes every part end at its own first vertex, adding a vertex where it ended elsewhere.
void vGoLineCloseParts(GrLine* line);
// Deletes from `from` up to, not including, `to`; a null `to` deletes the rest of from's part. When the
// deleted run held a part's end, the element before `from` ends its part instead (or ends the line).
void vGoLineDeleteElms(GrLine* line, GrElm* from, GrElm* to);
// Removes straight-through vertices between straight stretches, then rounds each corner between two
// straight stretches by a fillet of radius sin((pi - turn) / 2) * width / 2, halved while it does not
// fit; corners needing a radius of 0.001 or less, or turning so little that turn * radius is at most
// 0.005, stay sharp.
void vGoLineRoundCorners(GrLine* line, double width);
// Moves a flat polygon (2D, or heights within 0.001 of one) sideways by d, d applied in its clockwise
// orientation (positive d shrinks a polygon); stretches shorter than 0.001 are removed first. False for
// other lines and when the move fails.
bool boGoPolygonOffset(GrLine* line, double d);
// Appends copies of src's elements to dst; when both had elements and src starts farther than gap
// from dst's end (plan or 3D distance), src's elements form a new part. The host's result.
bool boGoLineAppend(GrLine* dst, const GrLine* src, double gap, bool planOnly);
// Makes e the first vertex of a one-part polygon or closed line (a closed line then also ends at e).
// False, unchanged, for more parts, a curve arriving at e, an open line, e being a line's last element.
bool boGoLineSetStartPoint(GrLine* line, GrElm* e);

// New lines.
// Copy of first's part from first to the part's last element: 3D flag, element data, polygon mark
// and a 2D line's height as the source.
GrLine* GoLineCopyPart(const GrLine* line, const GrElm* first);
// Line of the source's vertex array (curves as chords within tolerance), part by part, with the
// source's 3D flag, polygon mark and a 2D line's height; a closed line stays closed.
GrLine* GoLineCreateFromVertexArray(const GrLine* line, double tolerance);
// 2D line of the plan points whose parts each start at their lowest vertex (GoLinePartLowestVertex),
// parts ordered by that vertex's x; a line's part is copied from that vertex to its end, a ring whole.
GrLine* GoLineCreateNormalised(const GrLine* line);
