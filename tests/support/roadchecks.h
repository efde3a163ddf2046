// Test support: what the computed lines of any rebuilt road must hold in every cross section, whatever
// its tables and its ground (generated roads, imported samples). A piece whose ends lie within 0.5 mm in
// offset, or a steep face up to 7.5 mm wide (calc/steepface.h), is read as a step, as the engine reads
// it: by its ends, never by a height across it.
// - no notch: a computed line never drops by more than kNotchDepth and climbs back within a span
//   narrower than kNotchNarrowness times that depth (less kAboveTol, so that a shape on the limit is
//   not counted by rounding), across no gap point, unless line 0 (the designed surface) has such a
//   notch over an overlapping span which this one follows point by point, reaching no deeper than it
//   and no farther from line 0 than a covering's thickness in the design's tables (line 1 the thicker
//   covering's, any other line none; line 1 may reach a few millimetres deeper where each of its
//   points under that depth lies on a removal's bottom, line 3 or 4: down a step's face and up the
//   removal's slope to its end under line 0's straight fill), or the notch traces a ground line (its points on one run of the
//   line, going along it one way, without a chord across it: the ground's own shape, which a line
//   following the ground takes over), or a ground line has a narrow pocket of its own over the span
//   reaching at least as low (less a covering's thickness), which the notch follows point by point
//   within that thickness (a pocket of the rock, which a line following the rock takes over down to
//   its laid depth; the ground's climb back measured to where its segments reach the pocket's rim), or
//   the notch is the line's end step: its outer end standing on line 0's end (or on the ground's
//   surface a covering's thickness behind a wall that line 0 climbs to end on its top, the step's foot
//   between the wall's foot and top), reached by a vertical
//   last piece from a drop that traces a ground line, all on or under the ground's surface (a covering
//   behind a removal's wall following the rock down beyond a crest and climbing its end step to line
//   0's end on the wall's top), or from such a drop down a ground line's face falling outward and on
//   along its laid line, one piece or a few sinking nowhere, each point within a covering's thickness
//   in the design's tables of line 0 (a covering following the rock up to a step's top and down its
//   face to its laid line, which it keeps out to its end step), or, in the topsoil removal line (6), the notch is its side's
//   edge: its outer end standing on the ground's surface at line 0's end (or under it, where line 0 runs out
//   above the ground at the section's edge), reached by a climbing last piece from a drop that traces
//   a ground line having no point under that piece, all on or under the ground's surface (the removal
//   follows what it strips down to out to its last point inward of line 0's end and rises from there to
//   that end, so a dip of the ground just inside the end and the edge make a V), or the notch lies on
//   line 0 throughout (its points and the middles of
//   its pieces) and is line 0's side closing on the ground as Line0NotchFaults passes it (line 1 on
//   from where the excavation slope meets line 0 on a rock bench's piece down a fall of the rock: read
//   at line 1's point there, the drop and climb line 0 draws look narrower than at line 0's own
//   points), or, in line 1, the notch is a stone slope standing in a valley of the
//   ground (the stone slope's foot on a ground line among its points (on the face of a vertical step of
//   it too), and either its bottom or the line from the foot past a bottom on a ground line (at the
//   foot of a step of it too) on or under the ground's surface), or, in a covering (line 9 or 14) or line 1 along one, the notch is line 0's
//   own dip (however shallow: line 0's lowest point over the span under both of its rims) deepened by
//   the covering laid square under it (every point of the notch on line 0 at an end of the covering or
//   off it, or under one of line 0's pieces over the span by the thickness the design's tables give the
//   covering there, or behind a wall of line 0 by that thickness, down to the line of the piece at the
//   wall's foot continued behind it, and line 1's points off line 0 on the covering); the outlines of closed bodies (the tunnel
//   outlines 30 and 31, the closed ditch 41), the composed line that joins two lines end to end (80)
//   and the composed upper outline of the pavement layers 50 and 70 (81) are shapes of their own and
//   are left out: the outline of two layers that leaves out the one between them drops from the upper
//   layer's end at a curb to the lower layer's copy of the curb step and climbs back along it where the
//   layer between covers both, a shape of its members, not of the pavement (the layers themselves are
//   checked for crossing below);
// - nothing above the surface: no point of line 1, of a covering (lines 9 and 14) or of a pavement
//   layer (50 to 73) lies higher than line 0 at its offset by more than kAboveTol (at a vertical piece
//   of line 0, than its higher end), nor does one of their segments pass above a point of line 0 by
//   more just beside it (over a vertex of line 0 a segment may bridge where no point of the line lies);
// - no covering in rock: no point of line 9 or 14 lies more than kInRockTol below the rock the cut leaves,
//   that is below both the rock line (physical line 6) and line 0 at its offset (at a vertical piece of
//   either, below its lower end), unless it lies within 0.5 mm in offset of a steep piece of the rock line
//   at its own height (on the rock's face at single precision);
// - no layers crossed: no pavement layer's bottom lies higher than the bottom of the layer over it
//   (line 0 over 50 over 60 over 70) by more than kAboveTol, compared at each point of either line
//   where both lines reach (at a vertical piece, against its upper end over the lower line's point and
//   its lower end under the upper line's point).
// - no covering past line 0's end: no point of line 9 or 14 but the outer end of a side lies outward of
//   line 0's end on its side (line 0's leftmost or rightmost offset) by more than the covering's
//   thickness the design's tables give there (the thickest of a protection's). A covering is laid on
//   what the cut leaves and ends at line 0's end. Its layer under line 0's last piece reaches beyond
//   that end by at most its thickness (a pair laid square under a rising piece, a vertical end step
//   behind a wall).
//   Its end drawn out along its last face to the ground may lie farther out, closing it to the ground
//   through the ground between line 0's last piece continued and the ground falling away below it (the
//   farther, the smaller the angle between the two): that outer end alone is left out of the check. A
//   covering that runs on along the rock or the ground beyond line 0's end, or up a wall there, has
//   other points beyond the reach. (One drawn out in a straight line under ground standing over line
//   0's last piece continued, with no point between, shows here only by its end, which is left out.)
// Each fault is one row naming the chainage, the line and the points concerned.
#pragma once

#include <string>
#include <vector>

struct SfDb;

namespace vnt_test {

constexpr double kNotchDepth = 0.1;       // a drop and climb deeper than this may be a notch
constexpr double kNotchNarrowness = 0.5;  // ... when its span is narrower than this times its depth
constexpr double kAboveTol = 0.002;       // how far a line may lie above line 0 (single precision)
constexpr double kInRockTol = 0.01;       // how far a covering may lie below the rock left by the cut
constexpr double kPastEndReach = 0.3;     // how far beyond line 0's end line 0 or a covering's end may reach
constexpr double kOnGroundTol = 0.005;    // a point this near a ground line stands on it

// Every notch of every computed line of the road's cross sections, one per row.
std::vector<std::string> NotchFaults(const SfDb* db);

// Every point of lines 1, 9, 14 and the pavement layers above line 0, and every point of line 0 that a
// segment of theirs passes above, one per row.
std::vector<std::string> AboveSurfaceFaults(const SfDb* db);

// Every point of lines 9 and 14 inside the rock the cut leaves, one per row.
std::vector<std::string> InRockFaults(const SfDb* db);

// Every point of the pavement layers 50, 60 and 70 where a layer's bottom rises above line 0 or the
// bottom of a layer over it (each one over it, not only the next: a layer may run on beyond the end of
// the one next over it), one per row: the first such point of each pair of lines.
std::vector<std::string> LayerCrossFaults(const SfDb* db);

// Every point of lines 9 and 14 but the outer end of a side lying beyond line 0's end on its side by
// more than the covering's thickness in the design's tables, one per row.
std::vector<std::string> PastLine0Faults(const SfDb* db);

// Every notch of line 0 of the road's cross sections that the ground does not draw: one that neither
// traces a ground line nor follows, under the ground's surface, a ground line's notch reaching as low
// (the shapes NotchFaults passes in any line), nor is a side closing on the ground from the ground it
// follows (line 0 traces a ground line from the notch's inner rim, then falls only along the ground's
// surface out to its outer rim, or on beyond it to its first point, standing on the ground's surface,
// climbing only by a side's slope (1:1 at the steepest) or a face
// rising from a ground line, all on or under that surface, and does not come straight back up a face
// it went down short of that face's top: a rock bench following the rock
// down a fall of it, then the slope and a removal's face up to the ground), nor is a pocket of the
// ground filled up to line 1 (line 0 on the higher of the ground's surface and line 1 throughout, on
// line 1 above the ground somewhere, over a narrow pocket of a ground line reaching as low, line 1
// having no notch there: line 0 following the ground beyond the built body and taking line 1, the
// coverings' bottom, where it crosses the pocket above its bottom), one per row. A designed
// line 0 has no notch of its own (its ditches are wide V's, its curbs steps up); one it takes from the
// ground is the ground's. Not part of GeometryFaults: the other lines' notches are counted only where
// line 0 has none.
std::vector<std::string> Line0NotchFaults(const SfDb* db);

// Every spike of lines 0, 1, 9 and 14: a rise and fall higher than kNotchDepth over a span narrower than
// kNotchNarrowness times its height (a notch upside down) that no ground line draws (the line neither
// traces a ground line there nor follows, point by point, a spike of one reaching as high, no deeper
// under it than a covering's thickness, nor, for line 1 of theoretical kind 3, takes line 0's own spike
// from its end under line 0), one per row. No designed line rises and falls so: a covering
// is laid under line 0, line 1 under the coverings, and line 0 over the ground or on it.
std::vector<std::string> SpikeFaults(const SfDb* db);

// Every point of lines 1, 9 and 14 beyond line 0's end on its side (its leftmost or rightmost offset)
// standing above the ground's surface (the highest ground line) by more than kOnGroundTol, and every
// point of the ground there that a segment of theirs passes above so; every outer end of a side of line
// 0 (its first point on the left, its last on the right) off the ground's surface, but where the
// section ends first (at its width); and every outer end of a side of a covering (9, 14) lying neither
// on line 0 nor on a ground line; one per row. Line 0 closes on the ground at its ends, and what is laid
// beyond it is laid on what the ground gives: nothing stands in the air there.
std::vector<std::string> BeyondEndFaults(const SfDb* db);

// The faults of NotchFaults, AboveSurfaceFaults, InRockFaults, LayerCrossFaults, PastLine0Faults,
// SpikeFaults and BeyondEndFaults, in that order.
std::vector<std::string> GeometryFaults(const SfDb* db);

}  // namespace vnt_test
