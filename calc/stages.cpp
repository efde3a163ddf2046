/*
 * Binds each stage slot to the function that implements it and keeps one file-level pointer to the
 * table in use. Callers fetch that table and call through its slots, so swapping the pointer
 * redirects later lookups without touching the callers. The pointer starts at the built-in table
 * and is never null, because a null request selects the built-in one again.
 */
#include "calc/stages.h"

#include "calc/closedditch.h"
#include "calc/composedlines.h"
#include "calc/driver.h"
#include "calc/excavslopes.h"
#include "calc/fillditch.h"
#include "calc/gradedlayers.h"
#include "calc/graduallayers.h"
#include "calc/korvagradings.h"
#include "calc/landscaping.h"
#include "calc/layer1line.h"
#include "calc/layerclasses.h"
#include "calc/nrmdesign.h"
#include "calc/pavementruns.h"
#include "calc/pavementstage.h"
#include "calc/pavementstage2.h"
#include "calc/plasters.h"
#include "calc/lowestgrading.h"
#include "calc/surfaceedge.h"
#include "calc/surfprofile.h"
#include "calc/topsoilremoval.h"
#include "calc/tunnelclip.h"
#include "calc/tunnelstage.h"

namespace {

// Designated initializers must follow the member order of SfCalcStages, and a slot left out here
// would compile as a null pointer, so a new member needs its entry at the matching place.
const SfCalcStages kDefaultStages = {
    .surfaces = iSfXsBuildSurfaces,
    .surfaceGroup = vSfXsBuildSurfaceGroup,
    .surfaceStart = iSfXsBuildSurfaceStart,
    .korvaGradings = iSfXsBuildKorvaGradings,
    .pavement = vSfXsBuildPavement,
    .gradualLayers = vSfXsBuildGradualLayers,
    .surfaceEdgeLine = vSfXsBuildSurfaceEdgeLine,
    .slopeOutSteps = vSfXsSlopeOutSteps,
    .cutLayersAtEdges = vSfXsCutLayersAtEdges,
    .extendRunsOnLine5 = vSfXsExtendRunsOnLine5,
    .specialGradingLayer = vSfXsBuildSpecialGradingLayer,
    .gradedLayer = boSfXsBuildGradedLayer,
    .layer73GradingApplies = boSfXsLayer73GradingApplies,
    .layerOverLowest = vSfXsBuildLayerOverLowest,
    .pavementStage2 = vSfXsBuildPavementStage2,
    .mode3Lines = vSfXsBuildMode3Lines,
    .soilCutPlasters = vSfXsBuildSoilCutPlasters,
    .erosionProtection = vSfXsBuildErosionProtection,
    .sideSlopes = vSfXsBuildSideSlopes,
    .landscaping = vSfXsBuildLandscaping,
    .fillDitches = vSfXsBuildFillDitches,
    .topsoilRemoval = vSfXsBuildTopsoilRemoval,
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

// A reference obtained here stays bound to the table active at that moment; a later swap doesn't
// redirect it.
const SfCalcStages& SfCalcStageTable() { return *gActive; }

// Only the pointer is stored, so the caller's table must outlive its use. Passing the returned
// pointer back in restores the earlier state.
const SfCalcStages* pSfCalcStagesUse(const SfCalcStages* table) {
  const SfCalcStages* previous = gActive;
  gActive = table ? table : &kDefaultStages;
  return previous;
}
