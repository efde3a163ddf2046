// Key points of a surface profile and the heights measured at them.
//
// The key points of a section line: the left edge L, the last defined point of the left side inside
// the road-edge code -3.00; the centre C, the innermost point of the right side; the right edge R, the
// last defined point of the right side inside code 3.00. Heights are the section's; undefined results
// are -99999.0.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfSectionLine;
struct SfSectionPoint;

// Walking outward from the innermost point of the side, the point just before the first whose code
// is at or beyond the code signed for the side (at or below -code on side 1, at or above code on side
// 2), then inward past gap points to a defined point. Null when the side has no point or its innermost
// point is already at or beyond the code; the side's outermost point (even a gap point) when the code
// is never reached.
SfSectionPoint* pSfXsBuildLastPtInsideCode(const SfSectionLine* line, SfCode code, int side);
// The least height of L, C and R above the other line at the same offsets; -99999.0 when a line is
// null, a key point is missing, the other line has no height at one of them or one lies below it.
double dSfXsBuildMinKeyPointHeightAboveLine(const SfSectionLine* line, const SfSectionLine* other);
// The least distance from L, C and R straight down to the boundary of polygon 99 of the set (searched
// along a vertical 1e6 long); -99999.0 when the set has no polygon 99, a key point is missing or lies
// inside it, or a point has no boundary below it.
double dSfXsBuildMinKeyPointHeightInPolygon(const SfSectionLine* line, const GrPolygonSet* polygons);
