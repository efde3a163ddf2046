// Key points of a surface profile and the heights measured at them.
//
// The key points of a section line: the left edge L, the last defined point of the left side inside
// the road-edge code -3.00; the centre C, the innermost point of the right side; the right edge R, the
// last defined point of the right side inside code 3.00. Heights are the section's; undefined results
// are -99999.0. Polygon 99 is the union of the ground body in a region set, found by its layer number
// (pSfXsBuildFindRegionPolygon).
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfSectionLine;
struct SfSectionPoint;
struct SfTopsoilRemoval;

// Walking outward from the innermost point of the side, the point just before the first whose code
// is at or beyond the code signed for the side (at or below -code on side 1, at or above code on side
// 2), then inward past gap points to a defined point. Null when the side has no point or its innermost
// point is already at or beyond the code; the side's outermost point (even a gap point) when the code
// is never reached.
SfSectionPoint* pSfXsBuildLastPtInsideCode(const SfSectionLine* line, SfCode code, int side);
// The least height of L, C and R above the other line at the same offsets; -99999.0 when a line is
// null, a key point is missing, the other line has no height at one of them or one lies below it.
double dSfXsBuildMinKeyPointHeightAboveLine(const SfSectionLine* line, const SfSectionLine* other);
// The least distance from L, C and R straight down to the boundary of polygon 99 of the set
// (dSfXsBuildDepthToPolygon: a vertex or apex right below a key point gives its true depth);
// -99999.0 when the set has no polygon 99, a key point is missing or lies inside it, or a point has
// no boundary below it.
double dSfXsBuildMinKeyPointHeightInPolygon(const SfSectionLine* line, const GrPolygonSet* polygons);
// Of the side's points whose code has major part 4, the lowest (the first of equal ones walking
// outward); null when none.
SfSectionPoint* pSfXsBuildLowestCat4Pt(const SfSectionLine* line, int side);
// Whether a topsoil-removal entry applies to a section whose surface profile is the line: with a
// minimum fill height, a key point (C, R, L) inside polygon 99 or less than that high above it; else,
// with a maximum terrain slope, both sides in cut (codes 4-6 before 7) or a terrain slope between the
// two side points steeper than it. Side points at one offset give no slope, and the criteria are not
// met by it.
int boSfXsBuildTopsoilCriteriaMet(const SfSectionLine* line, const SfTopsoilRemoval* entry, const GrPolygonSet* set);
