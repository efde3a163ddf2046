// The surface profile builder: one side of a surface group's profile line laid out outward from its
// start point, surface by surface, against the region polygons of the section (calc/regions.h).
//
// Surfaces fall into categories by the major part of their number: 1-3 the road's inner part, 4 ditch,
// 5 and 6 the two slope kinds, 7 outer surfaces, 8 removal edges. A side is laid out in one outward walk
// over the group's surfaces, each surface's width and slope taken once from the design data. Inner
// surfaces are simply added. At the first surface of category 4 or more the ditch test decides whether
// a ditch can be cut there (its bottom lies in soil or rock); a rejected ditch turns the rest of the
// side into slopes to the ground, an accepted one is deepened to the minimum ditch depth and followed
// by the ditch and slope surfaces, which end on the ground, on the rock or at the removal polygons;
// where the deepened bottom stands in the air and no face from it meets the ground, the outer surfaces
// follow as slopes to the ground.
// Topsoil and unsuitable-soil removals end the side with their removal slopes. The points the ditch
// test lays out for itself are deleted again, and every temporary polygon and line is freed on every
// way out. Side 1 is left (offsets and codes negative), side 2 right; "inward" is toward the centre.
#pragma once

#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfLayerNameList;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfSurface;
struct SfSurfGroup;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;

// Lays out one side of line, which holds the group's start point (and possibly the other side). first
// is set for a surface of number 0 (the coded-parameter chain, fill ditches and the removal lines 3 and 4
// take part only then); mode lets the fill removal insert its ground crossing into the line; option 1
// rejects every ditch, 2 accepts it, 0 lets the regions decide; h0 is the centre alignment height.
void vSfXsBuildSurfaceSide(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int mode, int option,
                           SfSectionLine* line, const SfSurfGroup* group, const SfTopsoilRemoval* topsoil,
                           const SfUnsuitableSoil* unsuitable, const SfLayerNameList* layerNames, double h0,
                           SfSectionPoint* start, int side);

// Whether a ditch starting after the surface can be cut (1) or not (0). option 1 gives 0 and option 2
// gives 1. Otherwise, unless the following category-4 surfaces all rise, they are laid out at the side's
// end for the test only; the lowest of those points (a point replaces the one found so far when lower
// by more than 0.0001, searched from the last added inward), or point when none was laid out, moved
// 0.0001 inward, must lie in rock (region 6) or soil (region 1), in unsuitable soil (11) when none is
// removed, or in the topsoil blocks (21, 16) when no topsoil is removed. The added points are deleted
// again.
int iSfXsBuildOuterCat4Stop(const SfDb* db, const SfSurfGroup* group, const SfSurface* surface,
                            const SfSection* section, SfSectionLine* line, int side, const GrPolygonSet* regions,
                            const SfSectionPoint* point, const SfUnsuitableSoil* unsuitable,
                            const SfTopsoilRemoval* topsoil, int option);

// Lays out the coded-parameter chain of the side (NRMPARAMS branch chain of parameter 1 on side 1, 2 on
// side 2, at the chainage) outward of outerPoint: item i adds a point coded 3.99.i. A closing item (S)
// whose point can be moved onto the ground (region 99), or an end item (E), stops the chain and sets
// *outStop. The last point added (outerPoint when none).
SfSectionPoint* SfXsBuildCodedChain(const GrPolygonSet* regions, const SfDb* db, const SfSurfGroup* group, double h0,
                                    const SfSection* section, SfSectionLine* line, SfSectionPoint* outerPoint,
                                    int side, int* outStop);

// Whether the chainage lies in a tunnel: with TUNNELMODE 0 or 2 the tunnel station ending the interval
// of the chainage names a package (and, off the station's own chainage, so does the station before);
// with TUNNELMODE 1 or 2 a tunnel parameter range of any layer holds the chainage.
int boSfXsBuildInTunnel(const SfDb* db, double chainage);

// Both defined, and the width above 0.0005 or the rise |width x slope| above 0.0005.
int boSfXsBuildHasExtent(double width, double slope);

// Lowers the ditch point so that it lies at least depth below the first point inward of it that is not
// a ditch point (category 4): by d, moving it outward by d / |slope| along the ditch's slope.
void vSfXsBuildDeepenDitch(const SfDesign* design, SfSectionPoint* point, int side, double depth, double slope);

// The minimum ditch depth (MINDITCHDEPTHS of the side at the chainage, with BUILDSETTINGS bit 8,
// enabled set, a falling slope and following ditch surfaces that do not fall): the depth, increased by
// how far the pavement bottom under the road edge (3.99.99) reaches below the edge where it meets the
// profile outward, applied with vSfXsBuildDeepenDitch. 1 when it was applied.
int iSfXsBuildMinDitchDepth(const SfDb* db, const GrPolygonSet* regions, const SfSurfGroup* group,
                            const SfSurface* surface, const SfSection* section, SfSectionLine* line,
                            SfSectionPoint* ditchPoint, int side, double slope, int enabled);

// With flag 0: whether the point lies on the polygon extent's outer border of the side (its smallest
// offset on side 1, its largest on side 2, within 1e-5) with the point 0.001 inward inside the polygon.
// Any other flag gives 0.
int boSfXsBuildAtRegionBorder(const GrPolygon* polygon, int side, const SfSectionPoint* point, int flag);

// Deletes the coded points of the side from its outer end back to the start point of the line being
// built and, with first set, the same of the removal lines 3 and 4 of the section.
void vSfXsBuildDeleteOuterCodedAll(const SfDb* db, SfSection* section, SfSectionLine* line, int side, int first);
