#include "calc/stages.h"

#include "calc/closedditch.h"
#include "calc/composedlines.h"
#include "calc/driver.h"
#include "calc/excavslopes.h"
#include "calc/fillditch.h"
#include "calc/layer1line.h"
#include "calc/layerclasses.h"
#include "calc/nrmdesign.h"
#include "calc/pavementruns.h"
#include "calc/pavementstage.h"
#include "calc/plasters.h"
#include "calc/surfaceedge.h"
#include "calc/surfprofile.h"
#include "calc/tunnelclip.h"
#include "calc/tunnelstage.h"

namespace {

// Rows of stages that are not part of the system add nothing.
int NoKorvaGradings(SfDb*, SfSection*, const GrPolygonSet*, int, int) { return 0; }
void NoGradualLayers(SfDb*, SfSection*, const GrPolygonSet*, SfPavementPackage*, const SfSectionLine*) {}
void NoLayerStage(SfDb*, SfSection*, const GrPolygonSet*, int) {}
bool NoGradedLayer(SfDb*, SfSection*, const GrPolygonSet*, int, bool, const SfPavement*, const SfPavementPackage*,
                   const SfPavementPackage*, const SfPavementPackage*) {
  return false;
}
bool NoLayer73Grading(SfDb*, const SfDesign*, SfSection*, const GrPolygonSet*, const SfKorvaGradings*) {
  return false;
}
void NoLayerOverLowest(SfDb*, SfSection*, const SfPavementPackage*, const SfSectionLine*, int, int) {}
void NoPavementStage2(SfDb*, SfSection*, const GrPolygonSet*, bool) {}
void NoSideLine(SfSection*, SfDb*, const GrPolygonSet*) {}
void NoTheoLine(SfSection*, const SfLayerNameList*, int, const GrPolygonSet*, SfDb*) {}

const SfCalcStages kDefaultStages = {
    .surfaces = iSfXsBuildSurfaces,
    .surfaceGroup = vSfXsBuildSurfaceGroup,
    .surfaceStart = iSfXsBuildSurfaceStart,
    .korvaGradings = NoKorvaGradings,
    .pavement = vSfXsBuildPavement,
    .gradualLayers = NoGradualLayers,
    .surfaceEdgeLine = vSfXsBuildSurfaceEdgeLine,
    .slopeOutSteps = vSfXsSlopeOutSteps,
    .cutLayersAtEdges = vSfXsCutLayersAtEdges,
    .extendRunsOnLine5 = vSfXsExtendRunsOnLine5,
    .specialGradingLayer = NoLayerStage,
    .gradedLayer = NoGradedLayer,
    .layer73GradingApplies = NoLayer73Grading,
    .layerOverLowest = NoLayerOverLowest,
    .pavementStage2 = NoPavementStage2,
    .mode3Lines = vSfXsBuildMode3Lines,
    .soilCutPlasters = vSfXsBuildSoilCutPlasters,
    .erosionProtection = vSfXsBuildErosionProtection,
    .sideSlopes = vSfXsBuildSideSlopes,
    .landscaping = NoSideLine,
    .fillDitches = vSfXsBuildFillDitches,
    .topsoilRemoval = NoTheoLine,
    .excavSlopes = vSfXsBuildExcavSlopes,
    .markLineJunction = vSfXsBuildMarkLineJunction,
    .closedDitches = iSfXsBuildClosedDitches,
    .layerClasses = vSfXsBuildLayerClasses,
    .tunnel = dSfXsBuildTunnel,
    .tunnelParamAt = boSfXsBuildTunnelParamAt,
    .tunnelSurfaces = vSfXsBuildTunnelSurfaces,
    .clipToTunnel = vSfXsBuildClipToTunnel,
    .joinOutlineEnds = vSfXsBuildJoinOutlineEnds,
    .massLayers = vSfXsBuildMassLayers,
    .sectionSurfaces = iSfCalcSectionSurfaces,
    .designFromNrm = iSfXsBuildDesignFromNrm,
};

const SfCalcStages* gActive = &kDefaultStages;

}  // namespace

const SfCalcStages& SfCalcDefaultStages() { return kDefaultStages; }

const SfCalcStages& SfCalcStageTable() { return *gActive; }

const SfCalcStages* pSfCalcStagesUse(const SfCalcStages* table) {
  const SfCalcStages* previous = gActive;
  gActive = table ? table : &kDefaultStages;
  return previous;
}
