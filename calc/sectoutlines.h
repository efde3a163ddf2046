// Layer outlines and top lines in the plane of one section (x the offset, y the height): section lines
// cut to a box's x range, the upper outline of polygons, and the top lines of united or joined line
// bodies. Every host line returned is the caller's to delete; arcs become chords of 0.001 first.
//
// A top line runs from left to right whichever way the polygon's rings run; its parts (one per
// polygon part) are separated by invisible stretches.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfSection;
struct SfSectionLine;

// The section line cut to the box's x range, with points interpolated at its edges and invisible
// moves over gaps and over stretches outside the range. Null when nothing of length is left.
GrLine* SfPlanClipLineToBox(const SfSectionLine* line, const GeoBox2d& box);
// The same for a host line whose x is the offset and y the height.
GrLine* SfPlanClipHostLineToBox(const GrLine* hostLine, const GeoBox2d& box);
// The upper outline of each part of the polygon: its vertices off the polygon's lowest height, at the
// part's left and right ends only the highest one, left to right; then cut to the box. Null when
// nothing is left.
GrLine* SfPlanPolygonTopLine(const GrPolygon* polygon, const GeoBox2d& box);
// The upper outline of the union of the below polygons of the lines of the ids, in their extent
// lowered by dHeight and widened by dWidth on both sides. Null without lines.
GrLine* SfPlanLinesUnionTopLine(const SfSection* section, const SfLayerId* ids, int count, double dHeight,
                                double dWidth);
// As SfPlanJoinedLine; when both lines exist, the upper outline of the start line's body united with
// what the other line's body holds beside it (outside the start body's vertical strips), falling back
// to the start line's host line when a step fails.
GrLine* SfPlanJoinedTopLine(const SfSection* section, const SfLayerId* ids, int count, SfLayerId startId);
// The outline of the line's runs (its stretches between gap points), each a line polygon as for the
// corridor polygon (box = the line's extent, dHeight down when sideA or sideB is set, up unless both
// are, dWidth both ways; below = sideA, closed at the bottom = sideB): the runs united (join 1) or
// intersected (any other join); for join 0 the vertices on the box's top move to its bottom, so an
// intersection of the areas above the runs becomes the body below their upper envelope (not with both
// side flags set, where the box's top is the line's own highest point). A combined polygon is
// normalised and cleared of parts and spikes below 0.0025. The result is the polygon's outline without
// its top band (sideB 0) or bottom band (sideB 1), see SfXsBuildPolygonOutline. Steps at run ends are
// first moved 0.0011 apart on a copy of a line with sided codes; the section is not changed. Null
// without the line, an extent or a polygon.
GrLine* SfPlanLineRunsOutline(const SfSection* section, SfLayerId id, int sideA, int sideB, double dHeight,
                              double dWidth, int join);
// On each side, walking outward from the innermost point: an outer point that does not lie at least d
// beyond its inner neighbour (both defined) moves outward by d, unless both the inner point's inner
// neighbour and the outer point's outer neighbour are defined (only the steps at run ends move).
void vSfPlanSeparateSteps(SfSectionLine* line, double d);
