#include "calc/stages.h"

#include "calc/composedlines.h"
#include "calc/driver.h"
#include "calc/excavslopes.h"
#include "calc/layerclasses.h"
#include "calc/nrmdesign.h"
#include "calc/surfprofile.h"
#include "calc/tunnelclip.h"
#include "calc/tunnelstage.h"

namespace {

// Rows of stages that are not part of the system add nothing.
int NoKorvaGradings(SfDb*, SfSection*, const GrPolygonSet*, int, int) { return 0; }
void NoPavement(SfDb*, SfSection*, const GrPolygonSet*, int, int) {}
void NoPavementStage2(SfDb*, SfSection*, const GrPolygonSet*, bool) {}
void NoMode3Lines(SfSection*, const SfLayerNameList*, SfDb*) {}
void NoSideLine(SfSection*, SfDb*, const GrPolygonSet*) {}
void NoSideSlopes(SfSection*, const SfLayerNameList*, int, SfDb*, int, int, const GrPolygonSet*) {}
void NoFillDitches(SfDb*, SfSection*, const GrPolygonSet*, int) {}
void NoTheoLine(SfSection*, const SfLayerNameList*, int, const GrPolygonSet*, SfDb*) {}
void NoSectionStage(SfDb*, SfSection*) {}
int NoClosedDitches(SfDb*, SfSection*, const GrPolygonSet*, int, int, int) { return 0; }

const SfCalcStages kDefaultStages = {
    .surfaces = iSfXsBuildSurfaces,
    .surfaceGroup = vSfXsBuildSurfaceGroup,
    .surfaceStart = iSfXsBuildSurfaceStart,
    .korvaGradings = NoKorvaGradings,
    .pavement = NoPavement,
    .pavementStage2 = NoPavementStage2,
    .mode3Lines = NoMode3Lines,
    .soilCutPlasters = NoSideLine,
    .erosionProtection = NoSideLine,
    .sideSlopes = NoSideSlopes,
    .landscaping = NoSideLine,
    .fillDitches = NoFillDitches,
    .topsoilRemoval = NoTheoLine,
    .excavSlopes = vSfXsBuildExcavSlopes,
    .markLineJunction = NoSectionStage,
    .closedDitches = NoClosedDitches,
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
