// The soil-cut plaster's side laid from pairs: a pair of points per piece of line 0 outward of the
// slope top, moved the thickness square under its piece (a piece shorter than 0.1 square to line 0's
// direction over at least that length); where pairs meet under ridges and walls; and a covering side's
// inner end joined to line 0 (the erosion protection's too). A pair that lies behind the pair before it
// is not kept; a pair that cannot be moved ends the side. How the side ends is calc/coveringends.h's
// part, how it gives way to the rock calc/coveringrock.h's.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSoilCutPlaster;

// Whether the code's major part is 6 or 8.
int boSfXsBuildCodeIsMajor6or8(int code);

// Moves the segment a-b parallel by the distance, below it for an outward segment of the side (the
// distance negated on side 1), through a temporary host line. 1 with both points moved, else 0.
int boSfXsBuildOffsetSegment(SfSectionPoint* a, SfSectionPoint* b, double distance, int side);

// Joins the inner end (inner, its outer neighbour outer) of a covering line's side to line 0, whose
// point a with its inner neighbour b is where the covering starts. New points go inward of inner: a
// copy of a, after, with allowCross, the inner end moved to (or a point put at) the crossing of the
// covering with line 0's segment b-a continued outward. A crossing at the outer point (within 0.0005 in
// offset and height) only touches the covering and joins nothing there. The covering drawn inward
// meeting the segment b-a itself, more than 0.0005 short of a, is joined to a alone: through that
// crossing it would run back down line 0 and out again. When b lies nearer a than 0.1,
// the direction is taken from the first point inward of b that does not: single precision turns a
// shorter piece by too much at heights above 1000. So is the covering's own, drawn inward: from the
// first point outward of outer at least 0.1 from inner.
void vSfXsBuildJoinInnerEnd(SfSectionLine* line, int side, const SfSectionPoint* outer, SfSectionPoint* inner,
                            const SfSectionPoint* a, const SfSectionPoint* b, bool allowCross);

// For the covering stages' own files (see the definitions).
namespace sfcovering {

// Lays one side of the soil-cut plaster; true when its end was drawn out onto the ground body.
bool BuildPlasterSide(const SfSection* section, const SfDb* db, SfSectionLine* line9, const SfSectionLine* line0,
                      const SfSoilCutPlaster* entry, const GrPolygon* polygon99, int side, double* thickness);

}  // namespace sfcovering
