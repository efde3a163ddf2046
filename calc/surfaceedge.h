// The surface-edge line of the pavement (line 5): where the pavement layers end at the package's
// surface edges (kerbs, shoulder edges) with an edge slope of their own, optionally tied to the
// terrain, and the layer lines cut at the edge segments.
//
// Slopes are rise per unit of horizontal distance outward, or along the construction direction where
// an edge is built; -99999 means undefined. Edge slopes always fall. An edge record (the working
// package's surface edge) sits at the line-0 point of its surface code; its CODE side (1 and 3 left,
// 2 and 4 right) equal to the point's side makes it face outward, otherwise it faces inward and is
// built from the point's inner neighbour. The construction direction runs toward the side the edge
// faces. Line 5 holds one run per edge, each starting at the edge's point with the point's code and
// stepping that code by one minor unit per further point (up outward, down inward); a terrain tie ends
// in 7.01 of the side (one that would meet the ground where it starts is none). A side reaching beyond
// line 0's end never ends in a width point inside the ground reached from above it: it ends where that
// piece meets the ground. Every walk here visits each point of a line a bounded number of times; the
// searches of one line's points on another go through an offset-sorted index.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfKorvaGradings;
struct SfPavementPackage;
struct SfPavementSurfEdge;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// The edge slope made negative (0 and undefined mean none: -99999); line 0's outward slope at the edge
// (line0Slope) wins when it is defined and falls more steeply.
void vSfXsNormEdgeSlope(double* slope, double line0Slope);

// The side of the surface code (its sign), whether the edge of the CODE faces outward on it, and
// whether its construction direction runs toward positive offsets.
void vSfXsEdgeOrientation(SfCode surface, int edgeCode, int* side, bool* outward, bool* towardPositive);

// The layer's edge segment at point: from point's inner neighbour (outward edge) or outer neighbour
// (inward edge), other, to point; slope is its rise per unit in the construction direction, direction
// +1 toward positive offsets, -1 otherwise. other null and slope -99999 when the neighbour is missing
// or a gap, or does not lie behind point in the construction direction.
void vSfXsEdgeLayerSegment(const SfSectionLine* layer, bool outward, int side, const SfSectionPoint* point,
                           SfSectionPoint** other, double* slope, int* direction);

// The first and the last edge record (package order) whose surface code the line holds; null when none.
const SfPavementSurfEdge* pSfXsFirstEdgeOnLine(const SfPavementPackage* package, const SfSectionLine* line);
const SfPavementSurfEdge* pSfXsLastEdgeOnLine(const SfPavementPackage* package, const SfSectionLine* line);
// Whether the edge is the outermost one on its surface code's side among those the line holds.
bool boSfXsEdgeIsOuter(const SfPavementPackage* package, const SfPavementSurfEdge* edge, const SfSectionLine* line);

// The edge offset range: range[0] the offset of the previous edge's point on line 0, range[1] this
// edge's (each the point itself for an edge facing its own side, else its inner neighbour); a value
// stays as it was when its edge or point is missing.
void vSfXsEdgeOffsetRange(const SfPavementSurfEdge* previous, const SfPavementSurfEdge* edge,
                          const SfSectionLine* line0, double range[2]);

// Where n's line-5 run crosses the run to its left (crossing C), or the left run's lower end lies on
// the layer (0.0001) right of the midpoint M of the two runs' lower ends: q (the layer's point of the
// edge) and the previous edge's layer point move to where their layer construction lines (from their
// edge segments' other ends along the segments' slopes) reach the vertical through C or M, the layer
// points between each and its segment's other end go, and the higher of the two moved points goes.
// True when done.
bool boSfXsEdgeCutAtLeftRun(SfSectionLine* layer, const SfSectionLine* line0, SfSectionPoint* q,
                            const SfSectionPoint* n, const SfPavementPackage* package,
                            const SfPavementSurfEdge* edge);

// For each edge record on line 5: a left-facing edge whose left neighbour run also belongs to a
// left-facing edge drops that run; likewise to the right.
void vSfXsDropRunsBetweenEdges(SfSectionLine* line5, const SfPavementPackage* package);

// Line 5's point n, drawn from its neighbour against the direction dir (+1 toward positive offsets,
// -1 toward negative ones), ends where the stretch between them leaves the road's body through line 0:
// n moves to where it leaves; where it leaves at once, within 0.0005 of the neighbour (running above
// line 0 from there, or out beyond line 0's end through the wall or the steep piece the neighbour
// stands on), n is removed and *n becomes that neighbour. True when the stretch ended on line 0 either way; false (n unchanged) when it stays
// in the body, or runs on beyond line 0's end from a point on line 0 that is not on a wall. Used for an
// edge's slope here and for the piece the second pavement stage draws from line 5's end to the blast.
bool boSfXsEndWhereEdgeLeavesBody(SfSectionLine* line5, SfSectionPoint** n, int dir, const SfSectionLine* line0);

// Builds line 5 from the working package's surface edges (nothing when the section has line 5). With
// minThickDone the edge points are cut at the lowest layer's line. The KORVA table is read only with
// BUILDSETTINGS bit 0x80.
void vSfXsBuildSurfaceEdgeLine(SfDb* db, SfDesign* design, SfSection* section, const SfSectionLine* line0,
                               SfPavementPackage* working, const GrPolygonSet* regions, const SfKorvaGradings* korva,
                               bool minThickDone);

// With line 5: every layer line gains the crossings of the edge runs of line 5, and is cut back to
// them: beyond the outermost edge of each side, and between a right-facing and a left-facing edge that
// meet it. A layer point counts as on a run when it lies on one of the run's points or segments
// (0.0005), so a crossing between two points of a run cuts like one at a point. Side codes are
// repaired and doubled points of equal code removed afterwards.
void vSfXsCutLayersAtEdges(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working);
