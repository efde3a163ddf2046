// Removal slopes and rock following: how the surface profile builder ends a side where topsoil or
// unsuitable soil is removed, splits a slope at the rock, follows the rock line, writes the removal
// lines 3 and 4 of the section and finds the slope down to the terrain.
//
// The constructions work against the region set of the section: region 6 rock, 11 unsuitable soil, 1
// soil, union 96 topsoil, union 97 unsuitable soil, union 99 the ground body, and the outline of union
// 97 as a section line. Entries at the chainage are a topsoil removal (fill and cut codes: 3 removal
// down to the ground, 2 a near-vertical step) and an unsuitable soil (design mode 1 to 3, 2 and 3 as
// before); either may be null. Codes written are signed for the side: removal edges 8.01 (rising one
// middle step per step) and 8.00.51 in fill, 8.01 and 8.11 in cut, 8.09 for a kept fill-removal end,
// rock-line points from 5.99.51 up. On side 1 every new piece of lines 3 and 4 is preceded outward by a
// gap point, so that left pieces end with a gap.
//
// A near-vertical step is a point added 0.0002 outward of the side's end at slope 99998.0 (up) or
// -99998.0 (down), that is 19.9996 above or below the end, then moved back onto a polygon along its
// inner segment (nearest crossing, edges kept).
//
// Every construction crosses a fixed number of stretches with its polygons (calc/polycross.h) and walks
// its lines once; polygon copies, the rock line and the outline of union 97 are owned locally and freed
// on every way out.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfLayerNameList;
struct SfSurfGroup;
struct SfSurface;
struct SfExcavSlope;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;

inline constexpr double kSfDefaultTerrainSlope = 0.67;  // slope to the terrain without a surface for it

// The slope of the first surface of category 6 (from 6.01 outward, while category 6) whose point at
// the chainage has no width (dSfSurfPointSlopeOrInner), else 0.67; a surface that gives no defined
// slope either leaves 0.67. Result 1.0 always.
double dSfXsBuildSlopeToTerrain(const SfSurfGroup* group, int side, double chainage, double* outSlope);
// The entry's excavation slope of the side when defined, else the slope to the terrain.
void vSfXsBuildExcavSlope(const SfSurfGroup* group, const SfExcavSlope* entry, int side, double chainage,
                          double* outSlope);

// Appends copies of a and b (offset, height, code) at the side's end of line 3, made when missing; on
// side 1 a gap point at a's offset goes outward first.
void vSfXsBuildAddLine3Pts(SfDb* db, SfSection* section, SfLayerNameList* layerNames, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side);
// The same for line 4, whose new piece is then completed along union 97 (codes from a's).
void vSfXsBuildAddLine4Pts(SfDb* db, SfSection* section, SfLayerNameList* layerNames, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side, const GrPolygonSet* set);
// Completes the segment a-b of the line (b outward of a) along the polygon: its nearest and farthest
// crossings from a are put in, with the outline's points between them; a crossing that a or b already
// stands for is not. The first crossing put in takes code, the outline's points the codes after it, the
// last crossing its inner neighbour's code one further out.
void vSfXsBuildSpliceAlongPolygon(const GrPolygon* polygon, const SfSectionLine* outline, SfSectionLine* line,
                                  SfSectionPoint* a, SfSectionPoint* b, int side, SfCode code);

// Follows the rock line from P's inner neighbour I out to P, when P reaches the rock before the ground
// along its inner segment (or the rock line passes P) and the rock reaches in under I (the run of the
// rock line's first point at or outward of I's offset starts inward of that point, or P stands at it):
// the rock points are spliced in (5.99.51 up). The result of the splice, or 0 with the line unchanged.
int boSfXsBuildFollowRock(SfSectionLine* line, SfSectionPoint* point, int side, const GrPolygonSet* set);
// Where the side's last segment I-O (I' before it of category 5, I of category 6) passes from rock into
// soil: I moves to the soil crossing, a point R at the rock crossing goes in inward of it and the rock line
// from I' to R is spliced in. The first and third arguments are not read.
void vSfXsBuildRockUnderSlope(const void* ignored1, const GrPolygonSet* set, const void* ignored2,
                              SfSectionLine* line, int side);

// Removal slopes in fill from the side's last point P along slope s; 1 when a point was placed. When
// the slope's end at the removal's bottom is replaced by where it left the ground (X) and the last
// slope end written to line 4 is kept (code 8.09), the line runs from X to that end straight, and over
// the removal's bottom (the points it had between them) wherever that stands more than 0.001 above
// the straight piece, the end's own offset included: an end on a step's face under the bottom's edge
// is reached over the edge and down the face.
int iSfXsBuildFillRemoval(SfDb* db, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                          const GrPolygonSet* set, SfSectionPoint* point, SfSection* section, SfSectionLine* line,
                          int side, double slope, SfCode code, const SfSurfGroup* group, SfLayerNameList* layerNames,
                          int first, int mode);
// Removal slopes in cut at the side's end; 1 when a point stays. The first argument is not read.
int iSfXsBuildCutRemoval(const void* ignored, const SfTopsoilRemoval* topsoil, const SfUnsuitableSoil* unsuitable,
                         const GrPolygonSet* set, SfSection* section, SfSectionLine* line, int side, double slope,
                         const SfSurfGroup* group);
// Lines 3 and 4 under a ditch that lies in unsuitable soil.
void vSfXsBuildUnsuitableUnderDitch(SfDb* db, const GrPolygonSet* set, const SfSurfGroup* group, SfSection* section,
                                    SfSectionLine* line, int side, SfLayerNameList* layerNames);
// The vertical 200.0 up from the point meets the rock polygon more than depth above the point.
int boSfXsBuildRockAbove(const GrPolygonSet* set, double depth, const SfSectionPoint* point);
// Rebuilds the surface's points along all cross sections: slope A over short stretches of sections
// that have a rock slope on the surface's side and no rock above their code-4.00 point, slope B
// elsewhere.
void vSfXsBuildSurfaceSlopesFromRock(SfDb* db, SfSurface* surface, double minDepth, double minLength, double slopeA,
                                     double slopeB);
