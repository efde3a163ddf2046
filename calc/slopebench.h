// Slope, bench and pavement-edge constructions shared by the pavement and side-slope stages: rock
// benches along the rock surface, the continuation of the road's slope down to a layer line or to the
// rock, the slope that removes topsoil or unsuitable soil, the ends of the unsuitable-soil line, the
// fitting of a line to the rock surface, and the tests that find where the pavement layers end across
// a section.
//
// Lines of a section are the road database's theoretical kind (CALCTHEO) with a number: 0 the finished
// surface, 1 the corridor profile, 2 the special grading, 3 the unsuitable-soil end line, 5 the
// topsoil-slope line, 50-52, 60-62, 70-73 the pavement layers. New slope and bench points carry codes of
// major part 5, middle part 99, signed for their side (5.99 for one end point, 5.99.01, 5.99.02 … for
// bench points). A ray continues a segment 1000000.0 beyond one of its ends; two rays or segments cross
// only within [0, 1) of both (iGeoSegmentsIntersect). Slopes are counted outward: rise per unit of
// horizontal distance away from the centre; a vertical segment reads as a slope of ±1e30 by its rise.
//
// Every construction walks its lines once and crosses polygons through the profile crossings of
// calc/polycross.h (a walk over many segments through an index of the polygon); temporary lines and
// polygons are owned locally and freed on every way out, and the rock fit lowers the heights it raised
// on every way out.
#pragma once

#include "foundation/geo.h"
#include "roaddb/layerid.h"
#include "roaddb/partcode.h"
#include "vx2gr.h"

struct SfDb;
struct SfSection;
struct SfSectionLine;
struct SfSectionPoint;
struct SfLayerNameList;
struct SfPavement;
struct SfPavementPackage;

// The thickness of the package surface for the code (pSfPavementPackageSurfaceFor): of the layer's
// slot alone, or cumulative from the top down to it; 0.0 without package or surface. missing is 1 when
// no surface was found, else 0; source receives the surface's source tag (-1 when none). Either
// out-parameter may be null.
double dSfXsSurfaceLayerThickness(const SfPavementPackage* package, int layerNumber, SfCode code, bool cumulative,
                                  int* missing, const SfSectionLine* line, int* source);

// Layer numbers: 5 (13) when the layer names hold the theoretical id (3, 5) ((3, 13)), else 9; 9 for a
// null list. The first argument is not read.
int iSfXsBuildLayerNo5Or9(int ignored, const SfLayerNameList* layerNames);
int iSfXsBuildLayerNo13Or9(int ignored, const SfLayerNameList* layerNames);
// The first line the section holds among the theoretical numbers 73, 72, 71, 70, 62, 61, 60, 52, 51,
// 50; null when none.
SfSectionLine* pSfXsBuildPavementBottomLine(const SfDb* db, const SfSection* section);

// Rock benches. Builds at the side's end of line a bench out from point along the rock line from the
// rock point (on side 1 the rock point's previous point), when the ROCKBENCHS table has an entry for
// the side at the section's chainage whose minimum height does not exceed height and MINSLOPEBUILD is
// undefined, the point has no inner neighbour, or MINSLOPEBUILD lies below the outward slope of the
// point's inner segment. The rock points within the bench width are copied (5.99.01 on); the bench
// ends on the rock slope where that is no steeper than slopeLimit, else the steeper rock points
// follow. The last point added, or null.
SfSectionPoint* SfXsBuildRockBench(const SfDb* db, const SfSection* section, SfSectionLine* line,
                                   const SfSectionPoint* point, double height, const SfSectionLine* rockLine,
                                   const SfSectionPoint* rockPoint, double slopeLimit, int side);
// The bench from the rock line of the region set: the point itself when rock is the first region or
// has no line; null when the first region line and the rock line meet at the point (as
// boSfXsBuildRockIsGroundAt tells); the bench's last point when the rock line passes the point (within
// 0.01); else the point itself.
SfSectionPoint* SfXsBuildRockBenchFromRegion(const SfDb* db, const SfSection* section, SfSectionLine* line,
                                             SfSectionPoint* point, int side, double height, double slopeLimit,
                                             const GrPolygonSet* set);
// Whether the rock line and the first region line of the set meet at the point (each searched within
// 0.01 of it): the same vertex where the point stands on it, else the same segment. A point a hair off
// a vertex where the two lines part lies on two different segments on either side of the vertex, so
// mirrored points answer alike.
int boSfXsBuildRockIsGroundAt(const GrPolygonSet* set, const SfSectionPoint* point);

// Slopes to the ground. The slope segment c'-c of line 0 (the first point c of major part 5 outward on
// the side whose inner segment does not fall outward) continued inward beyond c' is crossed with the
// point's inner segment and the point moved there; then c' (code 5.99) ends the target line. Without a
// crossing the point goes onto the corridor of line 1 (line 0), with testRock first onto the rock. 1
// when a point was placed or moved.
int boSfXsBuildSlopeToRegion(const SfDb* db, const GrPolygonSet* set, SfSection* section, SfSectionLine* line,
                             SfSectionPoint* point, int side, int testRock);
// The same against the point's inner segment continued beyond the point, for each such c in turn: a
// crossing ends the target line with the crossing (c''s code) and c' (c's code); a slope steeper than
// 0.399 that reaches the point's inner segment inward (boSfXsBuildExtendInward) ends it with c' (the
// point's code) and moves the point's code one minor step inward. Needs a rock region line.
int boSfXsBuildSlopeToRock(const SfDb* db, const GrPolygonSet* set, SfSection* section, SfSectionLine* line,
                           SfSectionPoint* point, int side);
// Moves b onto the ray that starts at a's inner neighbour a' and continues the direction from a to a'
// (1000000.0 from a) where it crosses b's inner segment. 1 when moved. The first and third arguments
// are not read.
int boSfXsBuildExtendInward(const void* ignored1, const SfSectionPoint* a, const void* ignored2, SfSectionPoint* b,
                            int side);
// The slope of a topsoil or unsuitable-soil removal from a down to where it meets the ray that
// continues b's segment (b' to b): 0 none, 1 a crossing, 2 the vertical under the lowest ditch point of
// the surface line meets that ray instead (with retry). With write set and the slope used, line 5 gets
// a's copy, the crossing, the point placed on the removal polygon and a gap point.
int iSfXsBuildTopsoilSlope(SfDb* db, SfSection* section, const GrPolygonSet* set, int write, const SfSectionPoint* a,
                           const SfSectionPoint* b, int side, int reverse, GeoPoint2d* outCrossing, double slope,
                           const SfSectionLine* surfaceLine, int retry);
// Line 3 (first point, gap at the centre, last point) when the section lacks it, an unsuitable soil
// applies, the set has region line 11, a side of the surface line holds codes 4-6 before 7 and the
// outline of union 97 passes through the line's first or last point (0.001).
void vSfXsBuildUnsuitableEndsLine(SfDb* db, SfSection* section, const SfSectionLine* surfaceLine,
                                  const SfSectionLine* line, const GrPolygonSet* set);
// Fits the ends of a line to the rock surface where it steps vertically onto the rock line: the point
// whose inner segment meets the rock polygon moves there, the points outward of it up to the step go,
// and the rock line between it and the step is spliced in. A step is left as it is where that stretch
// of the rock rises above line 0 (0.0005) anywhere, or, for a pavement layer line, above the bottom of
// the nearest layer line over it that the section holds; a vertical piece of either counts with its end
// on the stretch's side.
void vSfXsBuildRockSurfaceFit(SfSectionLine* line, const SfDb* db, const SfSection* section, const GrPolygonSet* set,
                              const SfPavementPackage* context);

// Pavement layers across the section; the package at a point is the rock package unless
// iSfXsBuildPackageAtPt chooses 0.
// 1 when the point's code has major part 4 or more, or no point outward of it before one of major part
// 4 or more gets a value of the layer above 0.
int boSfXsBuildLayerEndsAt(const SfSection* section, const SfSectionLine* line, const GrPolygonSet* set,
                           const SfPavement* pavement, const SfPavementPackage* soilPackage,
                           const SfPavementPackage* rockPackage, SfLayerId layerId, const SfSectionPoint* point,
                           int side);
// The same walk over the cumulative thickness down to the layer in the context package.
int boSfXsBuildNoLayerOutward(const SfPavementPackage* context, int layerCode, const SfSectionPoint* point, int side,
                              const SfSectionLine* line);
// 1 when that holds for all ten layers.
int boSfXsBuildNoLayersOutward(const SfPavementPackage* context, const SfSectionPoint* point, int side,
                               const SfSectionLine* line);
// Walking outward from the side's innermost point, the first point whose outer neighbour has major part
// 4 or more or beyond which no layer continues; else the point at code 3.99.99 or just inside it.
SfSectionPoint* pSfXsBuildPavementEdgePt(const SfPavementPackage* context, const SfSectionLine* line, int side);
// 0 when a point of major part below 4 has, in the package chosen for it, a surface with a THICKNESS
// above 0 in the layer's slot; else 1.
int boSfXsBuildLineHasNoLayer(const SfSection* section, const SfSectionLine* line, const SfPavement* pavement,
                              const SfPavementPackage* soilPackage, const SfPavementPackage* rockPackage,
                              SfLayerId layerId, const GrPolygonSet* set);
// Layer 73 only: whether cut antifreeze applies (boSfPavementUseCutAntifreeze with lines 0 and 2).
int boSfXsBuildLayer73CutAntifreeze(const SfDb* db, const SfSection* section, const SfPavement* pavement,
                                    const GrPolygonSet* set, int layerNumber);
// 0 when testAntifreeze is set and cut antifreeze replaces layer 73; else 1 when a point of line 0 of
// major part below 4 finds a real thickness other than 0 for the layer at the section's chainage.
int boSfXsBuildLayerPresent(const SfDb* db, const SfSection* section, const SfPavement* pavement,
                            const GrPolygonSet* set, int soilOrRock, int layerCode, int testAntifreeze);
// The two packages' layer values for the surface number are equal within 1e-5.
int boSfXsBuildSameLayerValue(const SfPavementPackage* packageA, const SfPavementPackage* packageB,
                              SfCode surfaceNumber, int layerCode, const SfSectionLine* line);
