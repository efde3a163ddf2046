// Pavement layers shaped by a KORVA special grading: the layer line laid out from the layer's KORVA
// record under a reference line and lowered by trial builds until it keeps its thickness, the lowest
// layer's bottom replaced by layer 73's grading, and the clip of a line at two lines or a polygon.
//
// Sides are 1 left and 2 right. Clips end a side of a line at its first crossing going outward from
// the side's innermost point.
#pragma once

#include "vx2gr.h"

struct SfSectionLine;

// Clips the side of line at its first outward crossing with lineA and then with lineB (tolerance
// 0.005, undefined code; either may be null); when neither clipped and polygon is given, at the
// polygon. True when anything was clipped.
bool boSfXsClipAtLinesOrPolygon(SfSectionLine* line, const SfSectionLine* lineA, const SfSectionLine* lineB,
                                const GrPolygon* polygon, int side);
