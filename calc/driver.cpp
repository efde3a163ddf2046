// The cross-section construction driver and its entry points.
#include "calc/driver.h"

#include "calc/limitlines.h"
#include "calc/owners.h"
#include "calc/pavementlayers.h"
#include "calc/regions.h"
#include "calc/stages.h"
#include "calc/trench.h"
#include "calc/tunnel.h"
#include "design/design.h"
#include "design/rangetables.h"
#include "design/sectionskew.h"
#include "design/sideboundary.h"
#include "design/surfgen.h"
#include "design/tunnelblock.h"
#include "roaddb/alignlines.h"
#include "roaddb/diffalt.h"
#include "roaddb/sectionedit.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"

namespace {

constexpr int kHeightStages = kSfCalcStageSurfaces | kSfCalcStageSideProfiles | kSfCalcStageExtraSurfaces |
                              kSfCalcStageTunnel;  // the stages that need the section's height
constexpr int kAllButExtraSurfaces = 0x6f;
constexpr int kAllStages = 0x7f;
constexpr int kBuildMarkLineJunction = 0x100000;    // BUILDSETTINGS: mark the line junction
constexpr int kBuildClipAtSideBoundaries = 0x800000; // BUILDSETTINGS: surfaces-only pass clips at side boundaries
constexpr int kTheoKind3 = 3;                        // CALCTHEO of the mode-3 construction
constexpr int kExtraSurfaces = 100;                  // requested number for every surface numbered 100 or more
constexpr int kTunnelOutline = 31;                   // tunnel parameter layer whose outline ends are joined

// The design tables' section skew for the time of one section.
class SkewScope {
 public:
  SkewScope(const GrLine* centreLine, const SfSection* section) { vSfDesignSetSectionSkew(centreLine, section); }
  ~SkewScope() { vSfDesignClearSectionSkew(); }
  SkewScope(const SkewScope&) = delete;
  SkewScope& operator=(const SkewScope&) = delete;
};

// What one section's build holds: the section skew and the region polygons, built once for the section.
// Leaving the scope deletes the polygons and clears the skew.
class SectionScope {
 public:
  SectionScope(const SfDb* db, const SfSection* section)
      : skew_(pSfDbGetCentreLine(db), section),
        regions_(SfXsBuildRegionPolygons(section, iSfDbGetCalcPhys(db), pSfDbGetLayerNames(db))) {}
  const GrPolygonSet* Regions() const { return regions_.get(); }

 private:
  SkewScope skew_;
  SfCalcLineSetPtr regions_;
};

// Temporary design data of a run over the sections. The previous root is put back, and a side-boundary
// table the run made where there was none is removed, when the run ends or a stage throws.
class TemporaryDesign {
 public:
  TemporaryDesign(SfDb* db, bool sideBoundariesWereEmpty) : db_(db), sideBoundariesWereEmpty_(sideBoundariesWereEmpty) {}
  ~TemporaryDesign() { Restore(); }
  TemporaryDesign(const TemporaryDesign&) = delete;
  TemporaryDesign& operator=(const TemporaryDesign&) = delete;

  // Attaches root in place of the current design data.
  void Attach(SfDesign* root) {
    previous_ = pSfDbGetDesign(db_);
    temporary_ = root;
    attached_ = true;
    vSfDbSetDesign(db_, root);
  }
  // Puts the previous root back; a root generated where there was none stays with the road.
  void Restore() {
    if (!attached_) return;
    attached_ = false;
    if (!previous_) return;
    vSfDesignDelete(&temporary_);
    vSfDbSetDesign(db_, previous_);
    if (sideBoundariesWereEmpty_) {
      if (SfSideBoundaries* made = pSfDbGetSideBoundaries(db_)) {
        vSfSideBoundariesDelete(&made);
        vSfDbSetSideBoundaries(db_, nullptr);
      }
    }
  }

 private:
  SfDb* db_;
  bool sideBoundariesWereEmpty_;
  bool attached_ = false;
  SfDesign* previous_ = nullptr;
  SfDesign* temporary_ = nullptr;
};

// Frees the design data's calculated surface list when the scope ends.
class CalcSurfGenScope {
 public:
  explicit CalcSurfGenScope(const SfDb* db) : db_(db) {}
  ~CalcSurfGenScope() { vSfDesignFreeCalcSurfGen(pSfDbGetDesign(db_)); }
  CalcSurfGenScope(const CalcSurfGenScope&) = delete;
  CalcSurfGenScope& operator=(const CalcSurfGenScope&) = delete;

 private:
  const SfDb* db_;
};

// The road calculation over the set, limited to one section when given.
void RunRoadCalculation(SfDb* db, SfSectionSet* set, SfSection* section, const SfChainTypeRegistry* registry) {
  SfCalcContext context;
  SfCalcContextInit(&context, db, registry);
  boSfCalcRun(&context, set, section);
  vSfCalcContextFree(&context);
}

bool InRange(const DblRange* range, double chainage) { return !range || boRangeInClosed(range, chainage); }

// The run over the sections can build: a cross-section set, and design data or CALCMODE 1. A design root
// whose tables hold no entry counts as no design data: loading a road file always attaches a root, so
// without this a road saved and loaded again would lose its computed lines on its next rebuild.
bool CanBuildSections(const SfDb* db) {
  return db && pSfDbGetCrossSections(db) && (iSfDbGetCalcMode(db) == 1 || boSfDesignHasData(pSfDbGetDesign(db)));
}

}  // namespace

int iSfCalcSectionStages(SfDb* db, SfSection* section, int flags, int leftOption, int rightOption,
                         int* heightMissing) {
  if (!db || !section || boSfSectHasFlag(section, kSfSectLocked)) return 0;
  const SfCalcStages& stage = SfCalcStageTable();
  const int theo = iSfDbGetCalcTheo(db);
  const int L = leftOption, R = rightOption;
  SfLayerNameList* names = pSfDbGetLayerNames(db);
  const SectionScope scope(db, section);
  const GrPolygonSet* regions = scope.Regions();
  auto theoId = [theo](int number) { return lSfLayerIdMake(theo, number); };

  if (heightMissing) *heightMissing = (flags & kHeightStages) && !boSfDiffAltCheckSection(db, section) ? 1 : 0;
  int mask = 0;

  if (flags & kSfCalcStageSurfaces) {
    for (int number : {0, 40, 3, 4}) stage.surfaces(db, section, regions, theoId(number), L, R, 1);
    mask |= kSfCalcStageSurfaces;
  }
  // The top surface rebuilt without the final switch for the pavement and side stages; the line as it was
  // comes back before the later stages.
  SfCalcSectLinePtr kept;
  if (const SfSectionLine* top = pSfSectFindLine(section, theoId(0))) {
    kept.reset(SfSectLineCreate());
    if (kept) {
      vSfSectLineCopy(kept.get(), top);
      stage.surfaces(db, section, regions, kept->id, L, R, 0);
    }
  }
  if (flags & kSfCalcStagePavement) {
    if (flags & kSfCalcStageGradings) stage.korvaGradings(db, section, regions, L, R);
    stage.pavement(db, section, regions, L, R);
    mask |= kSfCalcStagePavement;
  }
  if (flags & kSfCalcStageSideProfiles) {
    if (theo == kTheoKind3) {
      stage.mode3Lines(section, names, db);
    } else {
      stage.soilCutPlasters(section, db, regions);
      stage.erosionProtection(section, db, regions);
      stage.sideSlopes(section, names, theo, db, L, R, regions);
      stage.landscaping(section, db, regions);
    }
    mask |= kSfCalcStageSideProfiles;
  }
  if (kept) {
    SfSectionLine* top = pSfSectFindLine(section, theoId(0));
    if (!top) top = pSfSectAddLineNamed(section, kept->id, names);
    if (top) vSfSectLineCopy(top, kept.get());
    kept.reset();
  }
  if (flags & kSfCalcStageGradings) {
    if (stage.korvaGradings(db, section, regions, L, R))
      stage.pavementStage2(db, section, regions, (flags & kSfCalcStageSideProfiles) != 0);
    mask |= kSfCalcStageGradings;
  }
  stage.fillDitches(db, section, regions, flags);
  if ((flags & kSfCalcStageSideProfiles) && theo != kTheoKind3) {
    stage.topsoilRemoval(section, names, theo, regions, db);
    stage.excavSlopes(section, names, theo, regions, db);
  }
  if (flags & kSfCalcStageSurfaces) {
    const SfDesign* design = pSfDbGetDesign(db);
    if (boSfDesignTestBuildSetting(design, kBuildMarkLineJunction)) stage.markLineJunction(db, section, regions);
    iSfXsBuildSurfaceTypes45to47(db, section, regions, theo, L, R);
    if (pSfDesignGetClosedDitches(design)) stage.closedDitches(db, section, regions, theo, L, R);
    mask |= kSfCalcStageSurfaces;
  }
  // Line 0 is final only here: the ditches and excavation slopes above may have reshaped it.
  if (mask & kSfCalcStagePavement) vSfXsEndLayersOnLine0(db, section);
  stage.layerClasses(db, section, mask);

  const SfTunnelData* tunnelData = pSfDbGetTunnelData(db);
  double rotation = tunnelData ? dSfXsBuildTunnelRotationInSect(db, pSfDbGetDesign(db), section, section->chainage,
                                                                tunnelData)
                               : 0.0;
  SfTunnelBlock* block = nullptr;
  if (flags & (kSfCalcStageExtraSurfaces | kSfCalcStageTunnel)) {
    if (SfTunnelBlockData* blocks = pSfDbGetTunnelBlocks(db)) block = blocks->PlaceBlockAt(section->chainage);
  }
  if (flags & kSfCalcStageTunnel) {
    rotation = stage.tunnel(db, section, rotation, block, 1);
    if (flags & kSfCalcStageSideProfiles) {
      stage.tunnelSurfaces(section, names, theo, db, L, R, regions);
      stage.clipToTunnel(db, section, mask);
      if (!block && (iSfDbGetTunnelMode(db) == 1 ||
                     stage.tunnelParamAt(db, theoId(kTunnelOutline), section->chainage, nullptr)))
        stage.joinOutlineEnds(db, section, theo);
    } else {
      stage.clipToTunnel(db, section, mask);
    }
  }
  if (flags & kSfCalcStageExtraSurfaces) {
    stage.surfaces(db, section, regions, theoId(kExtraSurfaces), L, R, 1);
    stage.layerClasses(db, section, kSfCalcStageExtraSurfaces);
    rotation = stage.tunnel(db, section, rotation, block, 0);
    if (flags & kSfCalcStageTunnel) stage.clipToTunnel(db, section, kSfCalcStageExtraSurfaces);
  }
  section->tunnelRotation = rotation;
  if (flags & kSfCalcStageMassLayers) stage.massLayers(db, section, names);
  vSfDbSetChanged(db, 1);
  return 1;
}

int iSfCalcSection(SfDb* db, SfSection* section, int flags, int leftOption, int rightOption, int* heightMissing,
                   const SfChainTypeRegistry* registry) {
  RunRoadCalculation(db, pSfDbGetCrossSections(db), section, registry);
  const CalcSurfGenScope calculated(db);
  return iSfCalcSectionStages(db, section, flags, leftOption, rightOption, heightMissing);
}

int iSfCalcSectionSurfaces(SfDb* db, SfSection* section, SfLayerId surfaceId) {
  if (!db || !section || boSfSectHasFlag(section, kSfSectLocked)) return 0;
  const SfDesign* design = pSfDbGetDesign(db);
  const SectionScope scope(db, section);
  SfCalcStageTable().surfaces(db, section, scope.Regions(), surfaceId, 0, 0, 1);
  if (!design || boSfDesignTestBuildSetting(design, kBuildClipAtSideBoundaries))
    vSfXsBuildClipSurfaceAtSideBoundaries(db, section, surfaceId);
  return 1;
}

int iSfCalcSections(SfDb* db, const DblRange* range, SfAlignLineSet* alignLines, SfLayerId surfaceId,
                    const SfChainTypeRegistry* registry) {
  const bool sideBoundariesWereEmpty = !boSfSideBoundariesHasEntries(pSfDbGetSideBoundaries(db));
  const bool otherLines = alignLines && boSfAlignHasOtherLines(alignLines);
  SfSectionSet* sections = pSfDbGetCrossSections(db);
  if (!db || !sections) return 0;

  TemporaryDesign temporary(db, sideBoundariesWereEmpty);
  if (iSfDbGetCalcMode(db) == 1) {
    SfDesign* generated = SfDesignCreate();
    if (!generated) return 0;
    temporary.Attach(generated);
    if (SfCalcStageTable().designFromNrm(db, generated, pSfDbGetNrmParams(db), surfaceId) >= 0) vSfDbSetChanged(db, 1);
  } else {
    const SfDesign* design = pSfDbGetDesign(db);
    if (!design) return 0;
    if (iSfDbGetBuildMode(db) == 1) {
      SfDesign* copy = SfDesignCreate();
      if (!copy) return 0;
      vSfDesignCopy(copy, design);
      temporary.Attach(copy);
    }
  }
  const int flags = boSfDbUsesLayerNumbers(db) ? kAllStages : kAllButExtraSurfaces;

  RunRoadCalculation(db, sections, nullptr, registry);
  {
    const CalcSurfGenScope calculated(db);
    for (SfSection* s = pSfSectsGetFirst(sections); s; s = pSfSectGetNext(s))
      if (InRange(range, s->chainage)) iSfCalcSectionStages(db, s, flags, 0, 0, nullptr);
  }
  if (const GrLine* centre = pSfDbGetCentreLine(db)) vSfCalcCornerLimits(sections, range, centre, surfaceId);
  if (otherLines) iSfCalcClipByLimitationLines(sections, range, alignLines, iSfLayerIdGetKind(surfaceId), 0);
  temporary.Restore();
  return 1;
}

int iSfCalcSectionsRebuild(SfDb* db, const DblRange* range, SfAlignLineSet* alignLines,
                           const SfChainTypeRegistry* registry) {
  if (!CanBuildSections(db)) return 0;
  for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
    if (!boSfSectHasFlag(s, kSfSectLocked) && InRange(range, s->chainage)) vSfSectRemoveKind1Lines(s);
  return iSfCalcSections(db, range, alignLines, lSfLayerIdMake(1, 0), registry);
}

void vSfXsBuildGroupSurfaceLine(SfDb* db, SfSection* section, const GrPolygonSet* regions, SfSectionLine* line,
                                const SfSurfGroup* group) {
  if (!db || !section) return;
  const GrLine* centre = pSfDbGetCentreLine(db);
  const SfVerLine* verLine = pSfDbGetCentreVerLine(db);
  const SfDesign* design = pSfDbGetDesign(db);
  const SfTopsoilRemoval* topsoil = nullptr;
  const SfUnsuitableSoil* unsuitable = nullptr;
  if (const SfTopsoilRemovals* removals = pSfDesignActiveTopsoilRemovals(design);
      removals && (pSfXsBuildFindRegionPolygon(regions, kSfRegionTopsoil) ||
                   pSfXsBuildFindRegionPolygon(regions, kSfRegionBlock16)))
    topsoil = pSfTopsoilRemovalFindAt(removals, section->chainage);
  if (const SfUnsuitableSoils* soils = pSfDesignActiveUnsuitableSoils(design);
      soils && pSfXsBuildFindRegionPolygon(regions, kSfRegionUnsuitable))
    unsuitable = pSfUnsuitableSoilFindAt(soils, section->chainage);
  const SkewScope skew(centre, section);
  SfCalcStageTable().surfaceGroup(db, section, regions, 1, 1, 0, 0, line, group, verLine, centre, topsoil, unsuitable,
                                  pSfDbGetLayerNames(db));
}

int iSfXsBuildSurfaceTypes45to47(SfDb* db, SfSection* section, const GrPolygonSet* regions, int kind,
                                 int leftOption, int rightOption) {
  if (!section || !pSfDbGetDesign(db)) return 0;
  for (int number : {45, 46, 47})
    SfCalcStageTable().surfaces(db, section, regions, lSfLayerIdMake(kind, number), leftOption, rightOption, 1);
  return 1;
}

void vSfXsBuildClipSurfaceAtSideBoundaries(SfDb* db, SfSection* section, SfLayerId surfaceId) {
  SfSectionLine* line = section ? pSfSectFindLine(section, surfaceId) : nullptr;
  if (!line) return;
  for (int side = 1; side <= 2; ++side) {
    const float offset = fSfSectSideBoundaryOffset(db, section, side);
    if (!(offset > kSfDefinedAbove)) continue;
    vSfSectSetClipDist(section, side, 1, side == 1 ? -offset : offset);
    iSfSectLineClipAtOffset(line, side, offset);
  }
}
