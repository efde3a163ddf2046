// Outlines of triangle nets as layer polygons, and edge flips that take long thin triangles out of a
// net.
//
// Triangles are indexed from 0 with three vertex indices and three neighbours (neighbour k across the
// edge from vertex k to vertex k + 1; kGrNoNeighbour for none), as the host holds them. An edge flip
// turns the diagonal that two neighbouring triangles share; both keep their indices.
//
// The flip rule: the flattest edge of a triangle (the least difference in y between its ends, edges
// taken in vertex order, the first of equal ones) leads to the neighbour across it; the pair flips
// when the triangle's y extent is at least ten times the neighbour's and the neighbour's is not 0.
// After a flip both triangles are tried again, the neighbour first, until nothing more flips. A pair
// of triangles flips once on one quadrilateral within a run, so a pair that the rule would turn back
// and forth stops after its first flip and every run ends.
#pragma once

#include "vx2gr.h"

// Adds the net's outline to the layer's polygon set (which must exist): parts of absolute area below
// 0.003 are dropped, the outline is turned to positive area, and each remaining part becomes one
// polygon (id 0). Nothing when the net has no outline.
void vGoNetAddLimitPolygons(GrLayer* layer, const GrNet* net);
// The plan box of triangle t: empty, then extended by those of its vertices the host gives.
void vGoNetTriangleBox(const GrNet* net, int t, GeoBox2d* box);
// The neighbour across t's flattest edge; false (n: kGrNoNeighbour) when t or its neighbours are
// missing or the flattest edge has no neighbour.
bool boGoNetFlattestNeighbour(const GrNet* net, int t, int* n);
// Whether the flip rule turns the edge between t and its flattest neighbour n (n: kGrNoNeighbour when
// not).
bool boGoNetShouldFlip(const GrNet* net, int t, int* n);
// Flips t with its flattest neighbour when the rule says so, then keeps flipping from both triangles.
// True when t flipped.
bool boGoNetFlipEdge(GrNet* net, int t);
// boGoNetFlipEdge for every triangle in index order in one run; false only for a null net.
bool boGoNetFlipEdges(GrNet* net);
// 2 when the net has at least one triangle, 1 when it has none (or is null).
int iGoNetTriangleState(const GrNet* net);
