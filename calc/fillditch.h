// The ditch in fill and the line junction, two stages of the cross-section construction.
//
// The ditch in fill (line 11 of the theoretical kind) is cut into the fill body from the outer end of
// the topsoil-slope line 5 or the deep-rock-blast line 2 down along the pavement package's excavation
// slope to the ground line (the outline of union polygon 99 without its bottom); the surface (line 0)
// and the layer lines 3 and 4 are then made to end at the ditch. The line junction completes line 0
// with the outer point of line 1, or of line 11 where that reaches farther out.
//
// Invariants:
// - Line 11 never stays with fewer than two points; an old line 11 is always removed first.
// - The package and the ground line are standalone objects owned by the stage and freed on every way
//   out; the PAVEMENT table is only read.
// - Each side is handled once; codes written are side-signed: 1.01 and 1.02 on line 11, 8.05 (end
//   code when line 0 has none) and 8.09 (junction) on line 0.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// Stage flags of the ditch in fill: the ditch starts from line 5 (2) or line 2 (8); with 1 the surface
// and the layer lines 3 and 4 are adapted to it.
inline constexpr int kSfFillDitchAdapt = 1;
inline constexpr int kSfFillDitchFromLine5 = 2;
inline constexpr int kSfFillDitchFromLine2 = 8;

// Rebuilds line 11 of the section.
void vSfXsBuildFillDitches(SfDb* db, SfSection* section, const GrPolygonSet* regions, int flags);
// Makes line 0 and lines 3 and 4 (either may be null) end at the ditch of the side ending at ditchEnd.
void vSfXsBuildFillDitchSide(const SfSectionLine* ditchLine, const SfSectionPoint* ditchEnd, int side,
                             const SfSectionLine* groundLine, SfSectionLine* line0, SfSectionLine* line3,
                             SfSectionLine* line4);
// b when it lies outward of a on the side, unless line 0 has a point within 0.001 of b (then null); a
// otherwise.
const SfSectionPoint* pSfXsBuildOuterOfTwo(const SfSectionPoint* a, const SfSectionPoint* b, int side,
                                           const SfSectionLine* line0);
// Appends to line 0 on each side the outer point of line 1 (or of line 11 where that lies more than
// 0.0005 outward of it) when it lies more than 0.0005 outward of line 0's outer point, code 8.09 and
// flag bits cleared. Where both that point and line 0's outer point lie on the ground (the upper
// outline of union 99 of the region set, within 0.001), line 0 follows the ground between them, the
// ground's points taking codes rising from its outer point's: a straight piece between two points of
// an uneven ground would cut into it, and the coverings and line 1 that end on the ground there would
// lie above line 0. Where line 0's outer point lies under the ground on the bottom of a removal (the
// upper outline of union 97: a curb's step down to it at the road's edge) and that point lies on the
// bottom too (the face of a step of the ground beside the road), line 0 follows the bottom alike.
// Over the new piece line 0 is then lifted onto line 1 wherever line 1 stands more
// than 0.001 above it (boSfXsBuildLiftOnto): line 1 ends on the ground but may stand above it inward
// of its end (line 5's edge and the terrain tie over a concave ground), and a piece that is a chord
// passes under what line 1 followed (a rock knob); where line 0 climbs a step of the ground up to the
// junction and line 1 climbs that face too from under the step's foot, the lift ends at the foot, which
// line 1 runs up beside, not over. It is lifted onto the surface-edge line 5 alike:
// line 1 leaves line 5 where the pavement ends, rising from the pavement's bottom to line 5's next
// point under line 5's first piece, and line 0 ending at the pavement's end (the ground stepping down
// there) would otherwise take a ground point under that piece up to line 1's rising piece alone and
// climb back to line 5's point, a V. Where the new piece is such a chord (not along the ground), line
// 0 is lifted onto the soil-cut plaster (line 9) and the erosion protection (line 14) too, whose ends
// drawn on beyond line 0's end lie on the ground body above it.
void vSfXsBuildMarkLineJunction(SfDb* db, SfSection* section, const GrPolygonSet* regions);
