// Heights of host polygons taken from other polygons, and vertices carried between lines and
// polygons that share edges.
//
// A vertex height (z) of -99999 means "no height"; a height counts as defined when it is greater than
// -99998. Distances are plan distances; tolerances are distances in the same units. Polygons are host
// lines with the polygon mark, so each operation here also takes plain lines, whose parts then do not
// close. Runs and neighbours never reach across a part: a part's first vertex has no vertex before it
// and its last none after it.
#pragma once

#include "vx2gr.h"

// The host overlay of a and b (op: kGrClipIntersection, kGrClipDifference, kGrClipUnion) as a new 3D
// polygon with heights: first the vertices of a, then those of b lend their heights to the result's
// vertices at the same place or are put into its edges; a vertex still without height takes the mean
// of the heights a and b give at its place (interpolated along their edges) when both give one, else
// the height of a result vertex at its place; runs of vertices still without height are interpolated
// between their neighbours along the result; what is left gets 0. A tol that is 0 stands for the
// host's common-point radius. Null when the overlay is empty.
GrPolygon* GoPolygonClipWithHeights(const GrPolygon* a, const GrPolygon* b, int op, double tol);
// Gives the vertices of src to res: for each vertex of src on res's extent whose foot on res lies
// within tol, a vertex of res within tol of the foot takes its height when it has none, otherwise the
// vertex is put into res's edge (with its height) when the foot lies on the straight edge.
void vGoPolygonTakeVertices(GrPolygon* res, const GrPolygon* src, double tol);
// The height of poly at p: the foot of p on poly must lie within tol; then the height of the edge's
// start or end vertex when that lies within tol of the foot and has one, else with interpolate the
// height between both ends. True when p->z was set; p->z stays unchanged otherwise.
bool boGoPolygonZAt(const GrPolygon* poly, GeoPoint3d* p, double tol, bool interpolate);
// Heights for the vertices from `from` to `to` (in line order, one part): linear along the polygon
// between the vertex before from and the vertex after to; the height of the one of them that has a
// height when the other is missing or has none; the first neighbour's height when the run between them
// has no length; nothing when neither has a height.
void vGoPolygonInterpolateZRun(GrPolygon* poly, GrElm* from, GrElm* to);
// Puts into a the vertices of b that lie between two vertices b shares with a (3D distance below
// 0.001) when those follow each other in a, in the order that keeps a running through them. Vertices
// of b that end a part, and the vertex after each, are not carried. True when a vertex was inserted.
bool boGoLineMergeVertices(GrLine* a, const GrLine* b);
// Inserts the vertices of b strictly between fromB and toB after anchor in b's order, or with reverse
// each one before the one inserted before it (the first before anchor), skipping vertices that end a
// part and the vertex after each.
void vGoPolygonInsertRun(GrLine* a, GrElm* anchor, const GrLine* b, const GrElm* fromB, const GrElm* toB,
                         bool reverse);
// Inserts point after anchor (before it with reverse) and returns the new vertex. After the last vertex
// of a part that is not the line's last, the new vertex takes over the end of the part.
GrElm* GoPolygonInsertVertex(GrLine* a, GrElm* anchor, const GeoPoint3d& point, bool reverse);
