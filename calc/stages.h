// The stage table: every construction stage of a cross section reached through one row of function
// pointers, so the driver writes its step order once and each stage is plugged in by filling its row.
//
// The table in use is the library's own unless a caller has put another in place (a test recording
// the order in which the driver calls its stages, or timing them). A row is never null. Region
// polygons may be null in every row; the per-side options are handed on as the driver received them.
#pragma once

#include "roaddb/layerid.h"
#include "vx2gr.h"

struct SfDb;
struct SfDesign;
struct SfLayerNameList;
struct SfKorvaGradings;
struct SfNrmParams;
struct SfPavement;
struct SfPavementPackage;
struct SfSection;
struct SfSectionLine;
struct SfSurfGroup;
struct SfSurfStart;
struct SfTopsoilRemoval;
struct SfUnsuitableSoil;
struct SfVerLine;
class SfTunnelBlock;

struct SfCalcStages {
  // Surface profiles of the requested surface type; 1 when the line of the last group was kept.
  int (*surfaces)(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfLayerId layerId, int leftOption,
                  int rightOption, int finalSwitch);
  // One surface group built into the given line.
  void (*surfaceGroup)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int first, int finalSwitch,
                       int leftOption, int rightOption, SfSectionLine* line, const SfSurfGroup* group,
                       const SfVerLine* verticalAlignment, const GrLine* centreLine, const SfTopsoilRemoval* topsoil,
                       const SfUnsuitableSoil* unsuitable, const SfLayerNameList* layerNames);
  // The start point of a surface group or tunnel surface by its start definition; 1 when found. mode 1
  // sets the slope to 0, mode 2 to the outward slope at a start point taken from a section line.
  int (*surfaceStart)(SfDb* db, const SfSurfStart* start, SfSection* section, const SfSurfGroup* group,
                      double chainage, const GrLine* alignmentLine, double* offset, double* height, int mode,
                      double* slope);
  // KORVA special gradings (line 2); nonzero when layer 2 was built.
  int (*korvaGradings)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption, int rightOption);
  // Pavement layer lines 50 to 73 and the surface-edge line 5.
  void (*pavement)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int leftOption, int rightOption);
  // Builders the pavement stage calls. The working package is the stage's own standalone copy.
  // Gradually changing layers over the layer lines.
  void (*gradualLayers)(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working,
                        const SfSectionLine* line0);
  // The surface-edge line 5 from the package's surface edges; minThickDone when a layer was graded.
  void (*surfaceEdgeLine)(SfDb* db, SfDesign* design, SfSection* section, const SfSectionLine* line0,
                          SfPavementPackage* working, const GrPolygonSet* regions, const SfKorvaGradings* korva,
                          bool minThickDone);
  // Vertical steps of the layer lines sloped out to line 0.
  void (*slopeOutSteps)(SfDb* db, SfSection* section, const SfSectionLine* line0);
  // The layer lines cut at the edge segments of line 5.
  void (*cutLayersAtEdges)(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfPavementPackage* working);
  // Runs of the layer lines extended along flat parts of line 5.
  void (*extendRunsOnLine5)(SfDb* db, SfSection* section);
  // The lowest layer of superstructure mode 1 shaped by a SPECIALGRADINGS record.
  void (*specialGradingLayer)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber);
  // A layer shaped by its KORVA special grading; true when the layer line was built.
  bool (*gradedLayer)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int layerNumber, bool fit,
                      const SfPavement* pavement, const SfPavementPackage* working, const SfPavementPackage* soil,
                      const SfPavementPackage* rock);
  // Whether layer 73's KORVA grading replaces the lowest layer's bottom.
  bool (*layer73GradingApplies)(SfDb* db, const SfDesign* design, SfSection* section, const GrPolygonSet* regions,
                                const SfKorvaGradings* korva);
  // The layer above the lowest laid over the lowest layer's line.
  void (*layerOverLowest)(SfDb* db, SfSection* section, const SfPavementPackage* working, const SfSectionLine* line0,
                          int lowest, int second);
  // Second pavement stage after a special grading.
  void (*pavementStage2)(SfDb* db, SfSection* section, const GrPolygonSet* regions, bool withSideProfiles);
  // Layer 1 line of theoretical kind 3.
  void (*mode3Lines)(SfSection* section, const SfLayerNameList* layerNames, SfDb* db);
  // Soil-cut plasters (line 9) and erosion protection (line 14).
  void (*soilCutPlasters)(SfSection* section, SfDb* db, const GrPolygonSet* regions);
  void (*erosionProtection)(SfSection* section, SfDb* db, const GrPolygonSet* regions);
  // Side slopes: line 1.
  void (*sideSlopes)(SfSection* section, const SfLayerNameList* layerNames, int theoKind, SfDb* db, int leftOption,
                     int rightOption, const GrPolygonSet* regions);
  // Landscaping line 10.
  void (*landscaping)(SfSection* section, SfDb* db, const GrPolygonSet* regions);
  // Ditches in fill.
  void (*fillDitches)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int flags);
  // Topsoil removal line 6 and excavation slope line 7.
  void (*topsoilRemoval)(SfSection* section, const SfLayerNameList* layerNames, int theoKind,
                         const GrPolygonSet* regions, SfDb* db);
  void (*excavSlopes)(SfSection* section, const SfLayerNameList* layerNames, int theoKind, const GrPolygonSet* regions,
                      SfDb* db);
  // Line junction marks.
  void (*markLineJunction)(SfDb* db, SfSection* section, const GrPolygonSet* regions);
  // Closed ditches 41 to 43; 1 when built.
  int (*closedDitches)(SfDb* db, SfSection* section, const GrPolygonSet* regions, int kind, int leftOption,
                       int rightOption);
  // Layer classes and side-boundary clipping of the line classes in mask.
  void (*layerClasses)(SfDb* db, SfSection* section, int mask);
  // Tunnel profiles; gives back the rotation (unchanged when nothing supplies one).
  double (*tunnel)(SfDb* db, SfSection* section, double rotation, SfTunnelBlock* block, int tunnelFlag);
  // A tunnel parameter range of the layer at the chainage (TUNNELMODE 2, no block placed).
  int (*tunnelParamAt)(const SfDb* db, SfLayerId layerId, double chainage, const SfTunnelBlock* block);
  // Side surfaces inside a tunnel, clipping to the tunnel outline, joining the outline's ends.
  void (*tunnelSurfaces)(SfSection* section, const SfLayerNameList* layerNames, int theoKind, SfDb* db,
                         int leftOption, int rightOption, const GrPolygonSet* regions);
  void (*clipToTunnel)(SfDb* db, SfSection* section, int mask);
  void (*joinOutlineEnds)(SfDb* db, SfSection* section, int theoKind);
  // Composed mass-layer lines.
  void (*massLayers)(SfDb* db, SfSection* section, const SfLayerNameList* layerNames);
  // The surfaces-only pass of one section for the given surface; 1 when done.
  int (*sectionSurfaces)(SfDb* db, SfSection* section, SfLayerId surfaceId);
  // Design data from the coded road parameters; 0 on success, -1 without a road or centre line.
  int (*designFromNrm)(SfDb* db, SfDesign* design, const SfNrmParams* nrm, SfLayerId layerId);
};

// The library's own table.
const SfCalcStages& SfCalcDefaultStages();
// The table in use.
const SfCalcStages& SfCalcStageTable();
// Puts a table in place (null: the library's own) and gives back the one it replaces.
const SfCalcStages* pSfCalcStagesUse(const SfCalcStages* table);
