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
// A point within 0.001 of the offset; of several there (a vertical piece of the line, or a run's end and
// the gap point after it) the innermost defined one of the side, so that a walk outward from it meets
// the rest of the piece on either side: the first for side 2, the last for side 1; the innermost gap
// point when none there is defined. Null when none, or for any other side.
SfSectionPoint* pSfSectLineFindOffsetInnermost(const SfSectionLine* line, float offset, int side);
// The same within tol of the offset.
SfSectionPoint* pSfSectLineFindOffsetInnermostTol(const SfSectionLine* line, float offset, double tol, int side);
// From the innermost point of the side outward, the first point whose code is at least code (side 2)
// or at most code (side 1); null for any other side.
SfSectionPoint* pSfSectLineFindCodeFrom(const SfSectionLine* line, SfCode code, int side);
// The point of the side carrying the code, or the point just inside where that code would lie.
SfSectionPoint* pSfSectLineFindCodeInside(const SfSectionLine* line, SfCode code, int side);

// The first point at or right of the offset; of several points at that offset the last.
SfSectionPoint* pSfSectLineFindOffsetRight(const SfSectionLine* line, float offset);
// The last point at or left of the offset.
SfSectionPoint* pSfSectLineFindOffsetLeft(const SfSectionLine* line, float offset);
// Walking from the first point while the distance does not grow; the earlier of equally near points.
SfSectionPoint* pSfSectLineFindNearestOffset(const SfSectionLine* line, double offset);
// From the innermost point of the side outward: at or beyond the offset (From), strictly beyond
// (Beyond).
SfSectionPoint* pSfSectLineFindOffsetFrom(const SfSectionLine* line, float offset, int side);
SfSectionPoint* pSfSectLineFindOffsetBeyond(const SfSectionLine* line, float offset, int side);
// The point of the side at the offset, or the point just inside it.
SfSectionPoint* pSfSectLineFindOffsetInside(const SfSectionLine* line, float offset, int side);

// Searches by height (a gap point's height is -99999).
SfSectionPoint* pSfSectLineFindHeightAbove(const SfSectionLine* line, float h);
SfSectionPoint* pSfSectLineFindHeightBelow(const SfSectionLine* line, float h);

// Searches by position.
SfSectionPoint* pSfSectLineFindNearPt(const SfSectionLine* line, const SfSectionPoint* point, double tol);
SfSectionPoint* pSfSectLineFindNearXY(const SfSectionLine* line, const GeoPoint2d* p2d, double tol);
// The point at (offset, height), or the end point of the segment passing within tol of it in height.
SfSectionPoint* pSfSectLineFindSegmentAt(const SfSectionLine* line, float offset, float height, double tol);
// The segment of line equal to the segment from point to its next point; its first point.
SfSectionPoint* pSfSectLineFindSegment(const SfSectionLine* line, const SfSectionPoint* point);
// The first segment of line that shares an end with the segment from point to its next point and lies
// on it within 0.001; its first point.
SfSectionPoint* pSfSectLineFindOverlap(const SfSectionLine* line, const SfSectionPoint* point);

// Heights and offsets; -99999.0 when the line gives none.
// The height at the offset as a walk along the line from its end on the side `from` (a negative from:
// its first point, at the lowest offsets; any other: its last point) comes to it. The first point met
// within tol of the offset (strictly) answers, with -99999.0 when it is a gap point: of the points of a
// vertical piece the end joined to the line's piece on that side, so that a stretch and its mirror
// image read the same end of it. Else the first segment met whose ends lie strictly on either side of
// the offset answers, interpolated from its end on the side `from` (a mirrored segment gives the same
// height to the last bit), -99999.0 when either end is a gap point.
double dSfSectLineHeightReachedTol(const SfSectionLine* line, float offset, double tol, int from);
// dSfSectLineHeightReachedTol walking from the first point.
double dSfSectLineHeightAtTol(const SfSectionLine* line, float offset, double tol);
double dSfSectLineHeightAt(const SfSectionLine* line, float offset);  // tolerance 0.001
// The height at the offset for one side: as dSfSectLineHeightAtTol, the side's points walked from its
// innermost point outward in place of the line's from its first point, so that of several points
// within tol of the offset (a vertical piece of the line) the innermost one answers on either side, as
// its mirror image does on the other. Only defined points answer: a gap point within tol is walked past
// to a defined point beside it. The segment leading in from the innermost point counts; offsets the
// side's walk does not reach, and any other side, give -99999.0.
double dSfSectLineHeightAtInnermostTol(const SfSectionLine* line, float offset, double tol, int side);
double dSfSectLineHeightAtInnermost(const SfSectionLine* line, float offset, int side);  // tolerance 0.001
// As dSfSectLineHeightAt, bridging gaps and holding the end heights beyond the ends.
double dSfSectLineHeightAtBridged(const SfSectionLine* line, float offset);
// The height at the centre chosen among the points at offset 0 by their codes: mode 0 the last of code
// 0 or less, else the first positive; mode 1 the first of code 0, else the last negative; mode 2 the
// first positive, else the last of code 0.
double dSfSectLineGetCenterHeight(const SfSectionLine* line, int mode);
// Where the segment from point to its inner neighbour reaches height h; line is not read. The height
// is a double: a height worked out from a point and a thickness keeps its value instead of being
// rounded to single precision (by up to 6e-5 at heights of 1000 and more).
double dSfSectPtOffsetAtHeight(const SfSectionLine* line, double h, const SfSectionPoint* point, int side);
double dSfSectLineOffsetAtHeight(const SfSectionLine* line, double h, SfCode code, int side);

// Slopes (rise per unit of horizontal distance) and widths. A null point means the line's last point;
// no neighbour (or no point) gives 0.0, a gap point -99999.0. dir 0 looks at the previous point.
double dSfSectPtSlopeOutward(const SfSectionLine* line, const SfSectionPoint* point, int dir);
double dSfSectPtSlopeInward(const SfSectionLine* line, const SfSectionPoint* point, int dir);
double dSfSectPtSlopeAbs(const SfSectionLine* line, const SfSectionPoint* point, int dir);
// As dSfSectPtSlopeOutward, a vertical step giving -999.0 down and 999.0 up.
double dSfSectPtSlopeOr999(const SfSectionLine* line, const SfSectionPoint* point, int dir);
double dSfSectPtInnerWidth(const SfSectionPoint* point, int side);
