// Coverings of the cut slopes of the designed surface (line 0): the soil-cut plaster, line 9 of the
// theoretical kind, a layer of constant thickness laid parallel under the slope outward of the slope
// top (code 6.00); and the erosion protection, line 14, a face between a top and a bottom height laid
// under the cut face inside the slope top, its thicknesses taken from the protection package's height
// table. Both lines give way to rock: where they lie in the rock the cut leaves (region 6 below line
// 0) they follow its surface instead, which is line 0 itself where the rock rose above it.
// A covering ends at line 0's end: the layer laid under line 0's last piece reaches beyond it by its
// thickness at most. What lies beyond line 0's end stays only where it stands nowhere above the
// ground's surface; an end drawn out along its last face to the ground body stays beyond line 0's
// end only where it closes the covering to the ground there: out of the rock (or in rock that stands
// under line 0's end and only falls away outward as a slope, no step, which it leaves within its
// thickness beyond that end), and under no ground standing over line 0's last piece continued outward
// (ground the cut does not take, such as a wall beyond line 0's end). Elsewhere the covering ends
// where it crosses the vertical through line 0's end, so that giving way to the rock it never runs on
// along the rock, or up a wall, beyond that end.
//
// The sides follow each other in a line (left first), the right one behind a gap point at offset 0;
// each side is one outward walk of line 0. An old line is always removed first; a side that fails a
// condition adds nothing, and a line left with fewer than 2 points is removed. The temporary host line
// of a parallel move and the rock outline are freed on every way out. Faces are tested for steepness
// and slopes formed without dividing by a horizontal width of 0: a vertical face counts as steeper
// than any limit and is extended straight along itself.
//
// The stages' parts: the plaster's pairs and the join to line 0 (calc/plasterpairs.h), the protection's face
// (calc/erosionface.h), the ends of a side (calc/coveringends.h), the rock (calc/coveringrock.h).
#pragma once

#include "calc/coveringends.h"
#include "calc/coveringrock.h"
#include "calc/erosionface.h"
#include "calc/plasterpairs.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;

inline constexpr int kSfSoilCutPlasterLine = 9;      // number of the soil-cut plaster line
inline constexpr int kSfErosionLine = 14;            // number of the erosion-protection line
inline constexpr int kSfBuildSoilCutPlasters = 0x800;  // BUILDSETTINGS bit that turns the plasters on

// Rebuilds line (CALCTHEO, 9) of the section. A piece of line 0 shorter than 0.1 (a cut face reaching
// the ground millimetres beyond the slope top) has no direction single precision keeps at heights in
// the hundreds and more: its plaster is laid square to, and its end drawn on in, the direction line 0
// takes toward the piece's outer point from the first point inward at least 0.1 from it. Where no
// protection applies on the side and line 0 forms a ridge at the slope top sharper than a right angle
// (the first pair's inner point, laid square under the outer piece, standing over line 0's piece
// inward of the top), the first face is cut at the vertical through the slope top. A pair that lies
// wholly inward of where the pair before it ends and crosses it nowhere (laid square under a piece
// shorter than the thickness beyond a ridge sharper than a right angle, it swings back under the ridge)
// is left out: it lies within the thickness under line 0 already, and kept it would fold the plaster.
// A pair whose outer point stands over line 0 (under a wall's face, up to the wall's top height, where
// line 0 dips beyond the top) and the next pair, which it does not cross, meet where the next pair
// drawn on inward crosses it: the plaster turns there, under line 0, not in the air over it. Where the
// next pair crosses instead the piece coming to that pair from inward (the first pair's step from its
// join, the join having cut the pair short outward of where the next one crosses its line), the pair
// lies wholly over the next one: the plaster turns where the next pair crosses that piece. Where the
// next pair meets it in neither way (the pair under a wall rising from the foot of the piece beyond
// the ridge, laid the thickness outward of the wall) and a pair went behind it on the way, the pair
// standing over line 0 ends where that pair, drawn on outward, crosses it (the corner of the layer
// under the ridge, under line 0), and the plaster goes from there to the next pair. Where the last
// pair crosses the pair before it in the ground but, its end drawn on (or put on line 0's end where
// the end meets no ground), no longer does (under a removal's short slope up from a wall's top, the
// wall's pair standing the thickness outward of the wall), the plaster turns at that crossing: it
// ends there, or goes on from there to an end lying outward of the pair before.
void vSfXsBuildSoilCutPlasters(SfSection* section, SfDb* db, const GrPolygonSet* regions);

// Rebuilds line (CALCTHEO, 14) of the section.
void vSfXsBuildErosionProtection(SfSection* section, SfDb* db, const GrPolygonSet* regions);

// Repairs folds (a point stepping back left of its predecessor, cut at the crossing of the two
// neighbouring segments) and points doubled within 0.001, in one walk from left to right; the point
// left at a crossing is tried against both its neighbours, and the point kept of a doubled pair against
// its new neighbour inward, on either side alike.
void vSfXsBuildRemoveFolds(SfSectionLine* line);
