// Polygon and line operations on a working box in the plane of one section (x the offset, y the
// height), as the composed layers and the mass geometry use them.
//
// The member polygons of a layer list reach down to the box's bottom and, outside their lines, up to
// its top; these operations move such vertices between the box's two heights, nudge or shift the
// vertices that lie at neither, and build the vertical strips (rectangles over x ranges and the box's
// full height) that stack one layer onto another. A vertex lies at a box height when it is within
// 1e-5 of it. Strips over overlapping x ranges are merged first, so a strip polygon is always a valid
// region of disjoint rectangles. Every polygon returned is a new free-standing one the caller deletes.
#pragma once

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfSection;
struct SfMassType;

// The box rectangle; null for an empty box.
GrPolygon* SfPlanBoxPolygon(const GeoBox2d& box);
// For each part of the polygon a rectangle over the part's x range and the box's full height, the
// overlapping ones merged; null when no part has a width.
GrPolygon* SfPlanPartStrips(const GrPolygon* polygon, const GeoBox2d& box);
// Rectangles over the mass type's chainage ranges, shifted by the section's chainage (a long section's
// offsets are chainages from it), or the box rectangle when the mass type has no ranges; null when no
// range reaches the box.
GrPolygon* SfPlanRangeStrips(const SfSection* section, const SfMassType* massType, const GeoBox2d& box);

// Vertices at the box's maximum y moved to its minimum y, and the reverse.
void vSfPlanDropTop(GrLine* polygon, const GeoBox2d& box);
void vSfPlanLiftBottom(GrLine* polygon, const GeoBox2d& box);
// Vertices at neither box height moved up by 0.0005 (up set) or down by it.
void vSfPlanNudgeInner(GrLine* polygon, const GeoBox2d& box, int up);
// Vertices at a box height and at the box's left or right edge moved outward by the box's height: a
// side the polygon has along the box's edge slants away outside the box, and what lies inside the box
// is unchanged.
void vSfPlanSlantBoxSides(GrPolygon* polygon, const GeoBox2d& box);
// Method 1: vertices at neither box height moved up by the offset; other methods change nothing.
void vSfPlanShiftPolygonHeights(GrLine* polygon, const GeoBox2d& box, int method, double offset);
// The polygon becomes its union with the box minus its own strips: everything beside it counts as
// covered. Nothing changes when the union fails.
void vSfPlanFillOutsideStrips(GrPolygon* polygon, const GeoBox2d& box);

// Removes a point at the box's minimum or maximum height when the next point is not at one, and a last
// point at such a height.
void vSfPlanDropBoxEdges(GrLine* line, const GeoBox2d& box);
// Invisible stretches become straight ones.
void vSfPlanLineShowAll(GrLine* line);
