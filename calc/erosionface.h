// The erosion protection's side: the face from B' (a bottom height) to T' (a top height) laid under
// line 0's cut face inside the slope top, its thicknesses taken from the protection package's height
// table, drawn on outward along the face (calc/coveringends.h) and joined inward to line 0
// (calc/plasterpairs.h). A side that fails a condition adds nothing; a face whose top does not stand
// above and outward of its bottom is not laid. An end drawn on behind a wall rising from the slope top
// and cut back on line 0's end beyond the wall ends at the wall's foot, and so does one lifted onto the
// rock that falls away under that foot (calc/plasters.cpp).
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
class SfErosionPackage;

inline constexpr double kSfErosionSteepest = 1.5;      // steepest erosion face (rise over run)

// Whether an erosion-protection package applies at the section's chainage on the side.
bool boSfXsBuildErosionAt(const SfSection* section, const SfDb* db, int side);

// For the covering stages' own files (see the definitions).
namespace sfcovering {

// Lays one side of the erosion protection; true when its outer end drawn out stays. `wallFoot` takes
// the slope top where the end was drawn out and a wall of line 0 rises from the slope top (its offset
// NaN otherwise).
bool BuildErosionSide(SfSectionLine* line14, const SfSectionLine* line0, const SfSectionLine* line9,
                      const GrPolygon* polygon99, const SfErosionPackage* package, double centreHeight, int side,
                      double* thickness, GeoPoint2d* wallFoot);

// Moves the side's outer end back onto the vertical through the offset `at` where it lies outward of
// it and its inner neighbour does not: onto the piece between the two.
void EndAtWallFoot(SfSectionLine* line14, int side, double at);

// Moves the side's outer end up onto the wall's foot `foot` where it stands on the foot's vertical
// under it and the piece into it falls outward.
void RiseToWallFoot(SfSectionLine* line14, int side, const GeoPoint2d& foot);

}  // namespace sfcovering
