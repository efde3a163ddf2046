// The corridor line (layer 1 of the theoretical kind): it runs under the road structure along the
// pavement bottom line, across the pavement's gaps on the designed surface (line 0) or the
// topsoil-slope line 5, and beyond the pavement's ends on along line 5, the excavation slope or the
// outer part of line 0 (switching onto the erosion-protection line 14 and the soil-cut plaster line 9
// where they share a point code with it). For theoretical kind 3 a simpler line: the pavement bottom
// extended by line 5 (or 9) and the outer parts of line 0, completed toward the centre by line 0's inner
// points.
//
// Invariants:
// - Each stage first removes the old line and builds a fresh one; without design data or a line 0 of at
//   least two points none is built. The lines read are never changed, but for the temporary centre
//   point put into the pavement bottom line for the walk, which is taken out again on every way out.
// - Every side is walked once outward over each line it reads, and no side depends on the other: a
//   side whose excavation slope meets nothing ends at its last point, and the other side and the
//   finish run as on any section.
// - The outward walk takes a point within 0.0005 of line 1's end (offset and height) for that end, so
//   a point two lines hold where the walk switches between them is taken once at any height. Of two
//   such points of one line, the end moves onto the outer one, unless that would lift the piece line
//   1 came down to the end over the inner one by more than that nearness: then both go in.
// - The finished corridor line has a centre point, repaired side codes, codes rising outward and both
//   flag bits of every point set.
#pragma once

#include "vx2gr.h"

struct SfDb;
struct SfLayerNameList;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;

// Rebuilds the corridor line (theoKind, 1) of the section.
void vSfXsBuildSideSlopes(SfSection* section, const SfLayerNameList* layerNames, int theoKind, SfDb* db,
                          int leftOption, int rightOption, const GrPolygonSet* regions);
// Rebuilds line (3, 1) for theoretical kind 3.
void vSfXsBuildMode3Lines(SfSection* section, const SfLayerNameList* layerNames, SfDb* db);

// The innermost point of a side; when its inward neighbour lies at the same offset (1e-5) and is a gap
// point, that gap point.
SfSectionPoint* pSfXsBuildInnerPtOnSide(const SfSectionLine* line, int side);
// The horizontal width bridged at a pavement-bottom gap point: between its two neighbours; without an
// inner neighbour from the line-0 point to the last line-0 point outward of it not beyond the gap's
// outer neighbour (0 when none).
float fSfXsBuildGapWidth(const SfSectionPoint* gap, int side, const SfSectionPoint* line0Point);
// Adds to that side of line 1 a copy of the line-0 point and of each following line-0 point up to the
// gap's outer neighbour; a copy at the neighbour's offset (1e-5) takes its code one minor step inward.
// The last point added, or null.
SfSectionPoint* pSfXsBuildCopyAcrossGap(SfSectionLine* line1, const SfSectionPoint* gap, int side,
                                        const SfSectionPoint* line0Point);
// From line 0's point at the offset (0.001; of several there the side's innermost), adds each line-0
// point outward of it that lies inside the first defined pavement-bottom point of the side, unless line
// 1 already passes through it (0.001); a point at that pavement point's offset takes its code one minor
// step inward.
void vSfXsBuildCentreFromSurface(SfSectionLine* line1, const SfSectionLine* line0, const SfSectionLine* bottom,
                                 float offset, int side);
// Fills line 1 between its inner point and the centre with line 0's points from its point at offset 0
// outward that lie inside the inner point.
void vSfXsBuildCentreJoin(SfSectionLine* line1, const SfSectionLine* line0, SfSectionPoint* inner, int side);
