// How a covering's side ends: at line 0's end (the stretch beyond the vertical through that end kept
// only where it closes the covering to the ground there, else the side cut on that vertical); the
// soil-cut plaster's end drawn out onto the ground body, or cut back to where it leaves the body, and
// the corner at its last pair; the erosion protection's outer end drawn on along its face and clipped;
// the vertical end step. Each works on one side of one covering line and changes only that side's
// points; an end cut back keeps the side's end code on the point it ends at.
#pragma once

#include "foundation/geo.h"
#include "vx2gr.h"

struct SfSectionLine;
struct SfSectionPoint;

// A covering's end step, laid straight down at its last point's offset, stands within this of that
// offset at any height single precision rounds it to: the end step is laid vertical (its own offsets
// alike within rounding), not a face of the ground read as a step (calc/steepface.h).
inline constexpr double kSfVerticalEndWidth = 0.0015;
inline constexpr double kSfCoveringReach = 100.0;      // how far a covering's outer end is drawn out

// 1 when the point's inner width on the side is at most 0.0015 and it has no outward neighbour.
int boSfXsBuildIsVerticalEnd(const SfSectionPoint* point, int side);

// Extends the side's outer end (outer, with inner its inner neighbour) 100.0 outward along the
// segment and clips the side at line 9, then line 0, and when neither cut it, at polygon 99; an
// extension that nothing clipped goes again. The stage itself draws its face on along the face as laid
// out, not as its two points keep it in single precision (a face a few millimetres long would turn
// with the height datum).
void vSfXsBuildErosionOuterEnd(SfSectionLine* line, int side, const SfSectionPoint* outer,
                               const SfSectionPoint* inner, const SfSectionLine* line0, const SfSectionLine* line9,
                               const GrPolygon* polygon99);

// For the covering stages' own files (see the definitions).
namespace sfcovering {

// The highest (or lowest) height of the line's pieces over offset x; NaN where none reaches x.
double ExtremeOver(const SfSectionLine* line, double x, bool highest);

// Ends the covering's side at line 0's end, or on the vertical through it.
void EndAtLine0sEnd(SfSectionLine* line, int side, const SfSectionLine* line0, const GrPolygon* polygon99,
                    const GrPolygon* rock, bool drawnOut, double thickness, const SfSectionLine* beside);

// The plaster side's last point drawn out onto the ground body, or the side cut back to where it leaves it.
bool EndPlasterSide(SfSectionLine* line9, SfSectionPoint* p2, const GeoPoint2d& from, const GeoPoint2d& to,
                    int side, const SfSectionLine* line0, const GrPolygon* polygon99, bool* drawnOut);

// The plaster turned at the crossing of its last pair with the pair before, outside the ground body.
bool TurnAtLastCorner(SfSectionLine* line9, const SfSectionPoint* p1, SfSectionPoint* p2, SfSectionPoint* q1,
                      const SfSectionPoint* q2, const GeoPoint2d& from, const GeoPoint2d& to, int side,
                      const GrPolygon* polygon99, GeoPoint2d* corner);

// After the end is drawn: the plaster turned at a corner its last pair no longer crosses.
void EndAtCornerLeftBehind(SfSectionLine* line9, const SfSectionPoint* p1, SfSectionPoint* p2, SfSectionPoint* q1,
                           const GeoPoint2d& corner, int side);

// The protection side's outer end drawn on along its face and clipped.
bool ExtendErosionEnd(SfSectionLine* line, int side, const SfSectionPoint* outer, const GeoPoint2d& from,
                      const GeoPoint2d& to, const SfSectionLine* line0, const SfSectionLine* line9,
                      const GrPolygon* polygon99);

}  // namespace sfcovering
