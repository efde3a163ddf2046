// Point searches and profile values over the points of one section line: points by code, offset,
// height and position, heights at offsets, offsets at heights, slopes and widths.
//
// Everything here reads and nothing changes the line. Offsets and heights are the points' single
// precision values; differences are taken in single precision and compared in double precision unless
// said otherwise. A height is defined when it is above -99998; sides are 1 left and 2 right, and a side
// is searched from its innermost point (pSfSectLineGetFirstPtOnSide) outward.
#pragma once

#include "roaddb/sectionline.h"

// Searches by code (the signed 24-bit code of the points).
SfSectionPoint* pSfSectLineFindCode(const SfSectionLine* line, SfCode code);

// Searches by offset.
SfSectionPoint* pSfSectLineFindOffset(const SfSectionLine* line, float offset);  // within 0.001
SfSectionPoint* pSfSectLineFindOffsetTol(const SfSectionLine* line, float offset, double tol);
