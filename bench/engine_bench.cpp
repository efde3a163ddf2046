// The cross-section construction engine over whole roads: every section rebuilt through the driver.
//
// A road is generated in memory: a straight centre line with a gently rolling vertical alignment, one cross
// section every 10 m reaching 30 m to either side, each with a terrain line and a rock line (physical
// lines, kind 2: 1 terrain, 6 rock) that rise and fall along the road so that sections lie in cut and in
// fill. The design data (superstructure mode 0, every BUILDSETTINGS bit on but 0x200000, the trim of the
// special-grading line to the rock region) hold:
// - surface-generation groups for the road surface (layer 0: lanes and shoulders, then on each side a
//   ditch and a cut face to the ground, on the right with a slope top 6.00 part way up), for layers 3, 4
//   and 40, for the ditch layers 45 to 47 and an extra surface (layer 100, so every stage flag is on);
// - a pavement package, on soil and on rock, of three layers (50, 60, 70) under the lanes and shoulders,
//   with gradual-layer records at the lane edges and surface edges at the shoulders' outer ends (line 5)
//   whose lowest layer is tied to the terrain and to the special-grading line;
// - KORVA special gradings of layer 2 (line 2) and of the base layer 60;
// - soil-cut plasters (line 9) on the right and an erosion protection package (line 14) on the left,
//   landscaping (line 10) from 20 m out on both sides, and a closed ditch (41) under the road;
// - a tunnel parameter table placing a tunnel (layer 30, the standard class with a half-circle roof)
//   over the middle fifth of the road;
// and the layer names hold two composed mass layers (80: the ditch lines 45 and 46 joined; 81: the
// outline of the pavement layers 50 and 70). The topsoil removal line (6) follows from BUILDSETTINGS.
//
// Two roads are timed in the same run, of 1,000 and of 4,000 sections: each iteration removes the computed
// lines of both and builds every section again (iSfCalcSectionsRebuild), one road after the other so that
// both meet the same load of a shared machine; the best iteration of each counts. The figures printed at
// the end are the time per section of each road and their ratio (the 4,000-section road over the
// 1,000-section one: linear growth keeps it near 1), then, from one rebuild of the larger road run through
// a stage table whose rows time the library's own rows, the three stages that cost most (own time: a stage
// called from within another through the table is counted to the inner one only) and the rows reached, and
// how many sections of the larger road hold each of a few key computed lines. Last, the import of the
// road sample project (samples/e6-hov) is timed (best of three), for scale: the import reads a design
// model, not a generated road, so it is not the same road.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "calc/driver.h"
#include "calc/stages.h"
#include "design/closedditch.h"
#include "design/design.h"
#include "design/erosion.h"
#include "design/gradings.h"
#include "design/landscaping.h"
#include "design/pavement.h"
#include "design/rangetables.h"
#include "design/surfgen.h"
#include "design/tunnelparam.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
#include "roaddb/masstypelayer.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionplan.h"
#include "roaddb/sectionpoint.h"
#include "roaddb/sectionset.h"
#include "roaddb/sfdb.h"
#include "roaddb/verline.h"
#include "vx2gr.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

constexpr double kSpacing = 10.0;   // between sections
constexpr float kHalfWidth = 30.0f; // section reach to either side
constexpr int kBuildTrimGradingToRock = 0x200000;  // BUILDSETTINGS: line 2 kept only in the rock region
constexpr int kComposedJoined = 80;   // composed line: ditch lines joined
constexpr int kComposedOutline = 81;  // composed line: outline of pavement layers

// One surface of a group: part code (negative on the left), width, outward slope.
struct Surf {
  int code;
  double width;
  double slope;
};

// The generated road, owned by its database.
struct Road {
  SfDb* db = SfDbCreate();
  int sections = 0;

  explicit Road(int count) : sections(count) {
    const double length = kSpacing * count;
    SfAlignLineSet* aligns = SfAlignCreateDefault();
    GrLine* centre = pSfAlignFindCentreLine(aligns);
    LiLineAddP2d(centre, nullptr, GeoPoint2d{0.0, 0.0});
    LiLineAddP2d(centre, nullptr, GeoPoint2d{length, 0.0});
    vSfAlignLineSetStartChain(centre, 0.0);
    vSfDbSetAlignLines(db, aligns);

    // A vertical alignment rising and falling by 4 m every 2 km.
    SfVerLine* ver = SfVerLineCreate();
    for (double c = 0.0; c <= length + 1.0; c += 500.0)
      pSfVerLineAddPoint(ver, c, 100.0 + (static_cast<int>(c / 500.0) % 2 ? 4.0 : 0.0), 0.0, 0.0);
    iSfVerLineCalcCurves(ver);
    vSfDbSetCentreVerLine(db, ver);

    SfDesign* design = SfDesignCreate();
    SfSurfGenList* list = SfSurfGenCreate();
    vSfDesignSetSurfGen(design, list);
    // The road surface: lanes and shoulders, then on each side a ditch (its bottom 4.01) and a cut face.
    // On the left the face (6.00) runs to the ground, its top the slope top the erosion protection lies
    // under; on the right it rises 3.0 to the slope top (6.00) and runs on to the ground (6.01), the
    // part the soil-cut plaster lies under.
    Group(list, 0,
          {{-60000, kSfUndefinedD, 0.5},
           {-40100, 1.5, -0.6},
           {-10200, 1.0, -0.04},
           {-10100, 3.5, -0.025},
           {10100, 3.5, -0.025},
           {10200, 1.0, -0.04},
           {40100, 1.5, -0.6},
           {60000, 6.0, 0.5},
           {60100, kSfUndefinedD, 0.5}},
          length);
    Group(list, 3, {{-10100, 4.5, -0.03}, {10100, 4.5, -0.03}}, length);
    Group(list, 4, {{-10100, 5.0, -0.035}, {10100, 5.0, -0.035}}, length);
    Group(list, 40, {{-10100, 4.0, -0.03}, {10100, 4.0, -0.03}}, length);
    Group(list, 100, {{-10100, 6.0, -0.02}, {10100, 6.0, -0.02}}, length);
    // Ditch layers: a left ditch (45) and two on the right (46, 47).
    Group(list, 45, {{-10100, 1.5, 0.0}, {-10200, 1.0, -0.3}}, length);
    Group(list, 46, {{10100, 2.0, 0.0}, {10200, 1.0, -0.3}}, length);
    Group(list, 47, {{10100, 2.5, -0.5}}, length);
    // Pavement: one package over the whole road, a wearing course (50), a base (60) and a sub-base (70)
    // under the lanes and shoulders, the sub-base thinner under the shoulders.
    SfPavement* pavement = SfPavementCreate();
    vSfDesignSetPavement(design, pavement);
    SfPavementSection* stretch = pSfPavementInsertSection(pavement, 0.0, 0);
    stretch->to = length;
    stretch->package = 1;
    // The same package where the subgrade is rock (deep cuts): without it those sections get no layers.
    SfPavementSection* rockStretch = pSfPavementInsertSection(pavement, 0.0, 1);
    rockStretch->to = length;
    rockStretch->package = 1;
    SfPavementPackage* package = pSfPavementAddPackage(pavement, 1);
    for (int code : {-10200, -10100, 10100, 10200}) {
      SfPavementSurface* surface = pSfPavementPackageAddSurface(package, code);
      for (double& t : surface->thickness) t = kSfUndefinedD;
      surface->thickness[0] = 0.05;
      surface->thickness[3] = 0.2;
      surface->thickness[6] = std::abs(code) == 10100 ? 0.5 : 0.3;
    }
    // The sub-base runs out from its thicker part under the lanes gradually (a gradual-layer record at
    // the lane edges).
    for (int code : {-10100, 10100}) {
      SfPavementGradLayer* grad = pSfPavementPackageAddGradLayer(package, code);
      grad->extraWidth = 0.2;
      grad->gradient = -2.0;
      grad->transGradient = 0.5;
    }
    // Surface edges at the shoulders' outer ends (line 5), their lowest layer tied to the terrain and to
    // the special-grading line.
    for (int code : {-10200, 10200}) {
      SfPavementSurfEdge* edge = pSfPavementPackageAddSurfEdge(package, code);
      edge->code = code < 0 ? 1 : 2;
      for (int i = 0; i < kSfPavementSlots; ++i) {
        edge->width[i] = 0.2;
        edge->slope[i] = 1.0;
      }
    }
    for (int side : {1, 2}) {
      vSfPavementPackageSetUseSurfEdge(package, side, 1);
      vSfPavementPackageSetEdgeToTerrain(package, side, 1);
      vSfPavementPackageSetEdgeTerrSlope(package, side, 0.5);
      vSfPavementPackageSetEdgeToBlast(package, side, 1);
    }
    // KORVA special gradings: line 2 0.9 below the road centre, 12.0 wide to each side, and the base
    // (layer 60) laid out 6.0 wide to each side.
    SfKorvaGradings* korva = SfKorvaGradingsCreate();
    vSfDesignSetKorvaGradings(design, korva);
    Korva(korva, 2, 12.0, -0.03, 0.9, length);
    Korva(korva, 60, 6.0, -0.03, kSfUndefinedD, length);
    // Soil-cut plasters 0.2 thick on the right, an erosion protection package on the left.
    SfSoilCutPlasters* plasters = SfSoilCutPlastersCreate();
    SfSoilCutPlaster* plaster = pSfSoilCutPlasterInsert(plasters, 0.0);
    plaster->to = length;
    plaster->left = kSfUndefinedD;
    plaster->right = 0.2;
    vSfDesignSetSoilCutPlasters(design, plasters);
    SfErosion* erosion = SfErosionInit();
    pSfDesignSetErosion(design, erosion);
    SfErosionPackage& protection = erosion->Packages().emplace_back();
    protection.SetA(0.5);
    protection.SetB(1.0);
    protection.SetLowSoilCut1(2.0);
    protection.SetLowSoilCut2(0.2);
    protection.Heights().emplace_back(0.5, 10.0, 0.3, 0.5);
    erosion->LeftRanges().emplace_back(0.0, length);
    // Landscaping from 20.0 out on each side: a bank 2.0 wide rising 0.5, then 2.0 falling 0.5.
    SfLandscapings* landscapings = SfLandscapingsCreate();
    vSfDesignSetLandscapings(design, landscapings);
    for (DLinkList* side : {&landscapings->left, &landscapings->right})
      for (double c : {0.0, length}) {
        SfLandscaping* e = pSfLandscapingAppend(landscapings, side);
        vSfLandscapingSet(e, c, 0, 3, 20.0);
        vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), 0, 2.0, 0.5);
        vSfLandscapingRowSet(pSfLandscapingNewRow(e, nullptr), 0, 2.0, -0.5);
      }
    // A closed ditch (41) under the road, its points relative to the design height.
    SfClosedDitches* ditches = SfClosedDitchesCreate();
    vSfDesignSetClosedDitches(design, ditches);
    SfClosedDitch* ditch = pSfClosedDitchAdd(ditches, lSfLayerIdMake(iSfDbGetCalcTheo(db), 41));
    for (double c : {0.0, length}) {
      SfClosedDitchSect* at = pSfClosedDitchInsertSect(ditch, c);
      vSfClosedDitchSectSetElevMode(at, 2);
      for (auto [distance, elevation] : {std::pair{-2.0, -2.0}, {-1.0, -3.0}, {1.0, -3.0}, {2.0, -2.0}}) {
        SfClosedDitchPt* p = pSfClosedDitchSectAppendPt(at);
        p->distance = distance;
        p->elevation = elevation;
      }
    }
    // Every BUILDSETTINGS bit on but the trim of the special-grading line to the rock region, so that
    // line 2 and the second pavement stage stand in every section, not only where line 2 lies in rock.
    vSfDesignSetBuildSetting(design, kBuildTrimGradingToRock, 0);
    vSfDbSetDesign(db, design);

    SfLayerNameList* names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
    pSfLayerNamesSetName(names, lSfLayerIdMake(1, 30), "Tunnel");
    pSfLayerNamesSetName(names, lSfLayerIdMake(1, 31), "Tunnel outline");
    // Composed mass layers: the ditch lines 45 and 46 joined end to end (80), and the upper outline of
    // the pavement layers 50 and 70 (81).
    const int theo = iSfDbGetCalcTheo(db);
    Composed(names, lSfLayerIdMake(theo, kComposedJoined), 2, {45, 46});
    Composed(names, lSfLayerIdMake(theo, kComposedOutline), 1, {50, 70});

    // The tunnel over the middle fifth of the road.
    SfTunnelParamData* params = SfTunnelParamDataCreate();
    for (int number : {30, 31}) {
      SfTunnelParamLayer* layer = pSfTunnelParamLayerAdd(params, lSfLayerIdMake(1, number));
      SfTunnelParamRange* range = pSfTunnelParamRangeAddAt(layer, 0.4 * length);
      range->to = 0.6 * length;
      vSfTunnelParamRangeSetType(range, 4);
      vSfTunnelParamRangeSetRoadPCodes(range, lIntRangeMake(-10100, 10100));
      vSfTunnelParamRangeSetInfo(range, SfTunnelParamInfoCreate());
    }
    vSfDbSetTunnelParamData(db, params);
    vSfDbSetTunnelMode(db, 2);
    vSfDbSetCalcMode(db, 0);  // the design data as given, not generated from coded parameters

    SfSectionSet* set = SfSectsCreate();
    SfSection* last = nullptr;
    for (int i = 0; i < count; ++i) {
      const double chainage = kSpacing * (i + 0.5);
      last = pSfSectsAddSection(set, nullptr, chainage);
      last->leftWidth = last->rightWidth = kHalfWidth;
      boSfSectPlaceOnLine(last, centre, nullptr);
      Ground(last, chainage);
    }
    vSfDbSetCrossSections(db, set);
  }
  ~Road() { vSfDbDelete(db); }
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  static void Group(SfSurfGenList* list, int number, const std::vector<Surf>& surfaces, double length) {
    SfSurfGroup* g = pSfSurfGenInsertGroup(list, lSfLayerIdMake(1, number));
    for (const Surf& s : surfaces) {
      SfSurface* surface = pSfSurfGroupAddSurface(g, s.code);
      pSfSurfaceAddPoint(surface, 0.0, s.width, s.slope);
      pSfSurfaceAddPoint(surface, length, s.width, s.slope);
    }
  }

  // A KORVA record of the layer over the whole road: one surface per side laid out by width and slope
  // (width and slope method 0), the elevation given.
  static void Korva(SfKorvaGradings* korva, int layer, double width, double slope, double elevation, double length) {
    SfKorvaGrading* g = pSfKorvaGradingAdd(korva, lSfLayerIdMake(1, layer));
    for (DLinkList* side : {&g->left, &g->right}) {
      SfKorvaGradingSurf* surf = pSfKorvaGradingSurfAppend(side);
      for (double c : {0.0, length}) {
        SfKorvaGradingSect* at = pSfKorvaGradingSurfInsertSect(surf, c);
        at->widthOffset = at->beamSlope = kSfUndefinedD;
        at->widthCode = at->widthAlignId = -99999;
        at->widthMethod = at->slopeMethod = 0;
        at->width = width;
        at->slope = slope;
        at->elevation = elevation;
      }
    }
  }

  // A composed record (COMPOSEDTYPE 1) of the theoretical lines numbered.
  static void Composed(SfLayerNameList* names, SfLayerId id, int join, const std::vector<int>& members) {
    SfLayerName* rec = pSfLayerNamesNew(names, nullptr);
    vSfLayerNameSetId(rec, id);
    vSfLayerNameSetComposedType(rec, 1);
    vSfLayerNameSetKeepOpenSpaces(rec, 1);
    vSfLayerNameSetLayersJoin(rec, join);
    for (int number : members)
      pSfMassTypeLayerListAdd(pSfLayerNameGetLayers(rec))->id = lSfLayerIdMake(iSfLayerIdGetKind(id), number);
  }

  // Terrain 3 m either side of the road height over a 1.3 km wave, falling across the section; rock
  // 2.5 m to 4.5 m below it.
  static void Ground(SfSection* section, double chainage) {
    const double base = 101.0 + 3.0 * std::sin(chainage / 200.0);
    SfSectionLine* terrain = pSfSectAddLineSorted(section, lSfLayerIdMake(2, 1));
    SfSectionLine* rock = pSfSectAddLineSorted(section, lSfLayerIdMake(2, 6));
    for (int k = -6; k <= 6; ++k) {
      const float offset = 5.0f * static_cast<float>(k);
      const double h = base - 0.04 * offset + 0.6 * std::sin(0.7 * k + chainage / 37.0);
      pSfSectLineInsertPtValues(terrain, nullptr, offset, static_cast<float>(h), 0);
      pSfSectLineInsertPtValues(rock, nullptr, offset, static_cast<float>(h - 3.5 + std::cos(0.5 * k)), 0);
    }
  }

  // The numbers of the computed lines of the section nearest the chainage.
  std::string LinesAt(double chainage) const {
    const int theo = iSfDbGetCalcTheo(db);
    const SfSection* best = nullptr;
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
      if (!best || std::fabs(s->chainage - chainage) < std::fabs(best->chainage - chainage)) best = s;
    std::string out;
    if (!best) return out;
    for (SfSectionLine* l = pSfSectGetFirstLine(best); l; l = pSfSectLineGetNext(l))
      if (iSfLayerIdGetKind(l->id) == theo) out += fmt::format(" {}", iSfLayerIdGetNumber(l->id));
    return out;
  }

  // How many sections hold each of the computed lines numbered (at least 2 points).
  std::vector<long> Holding(const std::vector<int>& numbers) const {
    const int theo = iSfDbGetCalcTheo(db);
    std::vector<long> counts(numbers.size(), 0);
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
      for (size_t i = 0; i < numbers.size(); ++i) {
        const SfSectionLine* l = pSfSectFindLine(s, lSfLayerIdMake(theo, numbers[i]));
        if (l && iSfSectLineCountPts(l) > 1) ++counts[i];
      }
    return counts;
  }

  // Every section's computed lines and points, to show the rebuild built something.
  std::pair<long, long> Computed() const {
    const int theo = iSfDbGetCalcTheo(db);
    long lines = 0, points = 0;
    for (SfSection* s = pSfSectsGetFirst(pSfDbGetCrossSections(db)); s; s = pSfSectGetNext(s))
      for (SfSectionLine* l = pSfSectGetFirstLine(s); l; l = pSfSectLineGetNext(l))
        if (iSfLayerIdGetKind(l->id) == theo) {
          ++lines;
          points += iSfSectLineCountPts(l);
        }
    return {lines, points};
  }
};

// ---- per-stage timing --------------------------------------------------------------------------

// Every row of the stage table, in its order. The table is function pointers only: a row added to it
// fails the size check below until it is listed here.
#define VNT_STAGE_ROWS(X) \
  X(surfaces) \
  X(surfaceGroup) \
  X(surfaceStart) \
  X(korvaGradings) \
  X(pavement) \
  X(gradualLayers) \
  X(surfaceEdgeLine) \
  X(slopeOutSteps) \
  X(cutLayersAtEdges) \
  X(extendRunsOnLine5) \
  X(specialGradingLayer) \
  X(gradedLayer) \
  X(layer73GradingApplies) \
  X(layerOverLowest) \
  X(pavementStage2) \
  X(mode3Lines) \
  X(soilCutPlasters) \
  X(erosionProtection) \
  X(sideSlopes) \
  X(landscaping) \
  X(fillDitches) \
  X(topsoilRemoval) \
  X(excavSlopes) \
  X(markLineJunction) \
  X(closedDitches) \
  X(layerClasses) \
  X(tunnel) \
  X(tunnelParamAt) \
  X(tunnelSurfaces) \
  X(clipToTunnel) \
  X(joinOutlineEnds) \
  X(massLayers) \
  X(sectionSurfaces) \
  X(designFromNrm)

#define VNT_COUNT(row) +1
constexpr int kRows = 0 VNT_STAGE_ROWS(VNT_COUNT);
#undef VNT_COUNT
static_assert(sizeof(SfCalcStages) == kRows * sizeof(void (*)()), "a stage table row is missing from the list");

#define VNT_NAME(row) #row,
constexpr std::array<const char*, kRows> kRowNames = {VNT_STAGE_ROWS(VNT_NAME)};
#undef VNT_NAME

struct StageTimes {
  std::array<double, kRows> own{};    // seconds spent in the row, less the rows it called
  std::array<long, kRows> calls{};
  std::vector<double> inner;          // per open call: time spent in rows it called
} gStages;

template <int I, typename Fn>
struct Timed;
template <int I, typename R, typename... A>
struct Timed<I, R (*)(A...)> {
  template <R (*SfCalcStages::*Row)(A...)>
  static R Call(A... args) {
    gStages.inner.push_back(0.0);
    const auto t0 = Clock::now();
    struct Close {
      Clock::time_point t0;
      ~Close() {
        const double total = Seconds(t0, Clock::now());
        const double inner = gStages.inner.back();
        gStages.inner.pop_back();
        gStages.own[I] += total - inner;
        ++gStages.calls[I];
        if (!gStages.inner.empty()) gStages.inner.back() += total;
      }
    } close{t0};
    return (SfCalcDefaultStages().*Row)(args...);
  }
};

// The index of a row in the list.
constexpr int RowIndex(std::string_view name) {
  for (int i = 0; i < kRows; ++i)
    if (kRowNames[i] == name) return i;
  return -1;
}

#define VNT_TIMED(row) .row = Timed<RowIndex(#row), decltype(SfCalcStages::row)>::Call<&SfCalcStages::row>,
const SfCalcStages kTimedStages = {VNT_STAGE_ROWS(VNT_TIMED)};
#undef VNT_TIMED

// ---- the benchmarks ----------------------------------------------------------------------------

struct RoadFigures {
  double perSection = 0;  // seconds, the best iteration
  long lines = 0, points = 0;
};
RoadFigures gRoad1000, gRoad4000;
// Key computed lines: special grading 2, surface edge 5, topsoil removal 6, plaster 9, landscaping 10,
// erosion 14, closed ditch 41, pavement 50, 60, 70, composed 80 and 81.
const std::vector<int> kKeyLines = {2, 5, 6, 9, 10, 14, 41, 50, 60, 70, kComposedJoined, kComposedOutline};
std::vector<long> gHolding;  // sections of the larger road holding each key line
std::string gLinesOpen, gLinesTunnel;  // computed line numbers of a section outside and inside the tunnel
double gStagedTotal = 0;  // the timed-table rebuild, seconds
double gImport = -1;      // seconds; negative when the import did not run
size_t gImportSections = 0;

bool Rebuild(Road& road) { return iSfCalcSectionsRebuild(road.db, nullptr, pSfDbGetAlignLines(road.db), nullptr) == 1; }

// Both roads in one benchmark, rebuilt in turn in every iteration, so that both meet the same load of
// the machine; the best iteration of each counts.
void BM_Rebuild(benchmark::State& state) {
  Road small(1000), large(4000);
  if (!Rebuild(small) || !Rebuild(large)) {  // the first build, untimed
    state.SkipWithError("the rebuild did not run");
    return;
  }
  double best1000 = 1e30, best4000 = 1e30;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Rebuild(small);
    const auto t1 = Clock::now();
    Rebuild(large);
    const auto t2 = Clock::now();
    best1000 = std::min(best1000, Seconds(t0, t1));
    best4000 = std::min(best4000, Seconds(t1, t2));
    state.SetIterationTime(Seconds(t0, t2));
  }
  for (auto [road, best, figures] : {std::tuple{&small, best1000, &gRoad1000}, std::tuple{&large, best4000, &gRoad4000}}) {
    figures->perSection = best / road->sections;
    std::tie(figures->lines, figures->points) = road->Computed();
  }
  gHolding = large.Holding(kKeyLines);
  gLinesOpen = large.LinesAt(0.2 * kSpacing * large.sections);
  gLinesTunnel = large.LinesAt(0.5 * kSpacing * large.sections);
  state.counters["us_per_section_1000"] = 1e6 * gRoad1000.perSection;
  state.counters["us_per_section_4000"] = 1e6 * gRoad4000.perSection;
  state.counters["ratio"] = best4000 / best1000;

  // One more rebuild of the larger road through the timed table.
  gStages = StageTimes{};
  const SfCalcStages* previous = pSfCalcStagesUse(&kTimedStages);
  const auto t0 = Clock::now();
  Rebuild(large);
  gStagedTotal = Seconds(t0, Clock::now());
  pSfCalcStagesUse(previous);
}
BENCHMARK(BM_Rebuild)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The sample project imported into a new road file, every flag; the best of three imports.
void ImportSample() {
  const fs::path dir = fs::temp_directory_path() / fmt::format("engine-bench-{}", ::getpid());
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string src = std::string(VNT_SOURCE_DIR) + "/samples/e6-hov/";
  const std::string gen = (dir / "e6-hov.gen").string();
  const std::string road = (dir / "e6-hov.sfi").string();
  const std::string settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
  fs::copy_file(src + "e6-hov.gen", gen, fs::copy_options::overwrite_existing, ec);
  fs::copy_file(src + "e6-hov.kvdm.json", (dir / "e6-hov.kvdm.json").string(), fs::copy_options::overwrite_existing,
                ec);
  if (!ec) {
    std::ifstream in(src + "e6-hov.kvdm.json");
    const nlohmann::json model = nlohmann::json::parse(in, nullptr, false);
    if (!model.is_discarded() && model.contains("result_data"))
      gImportSections = model["result_data"]["sections"].size();
    for (int run = 0; run < 3; ++run) {  // the best of three, each into a new road file
      fs::remove(road, ec);
      char* log = nullptr;
      const auto t0 = Clock::now();
      const int result =
          iVntKorvaConvertDatabase(gen.c_str(), road.c_str(), kKorvaFlagsAll, &log, settings.c_str(), 0, 0);
      const double s = Seconds(t0, Clock::now());
      if (result != 0) break;
      gImport = gImport < 0 ? s : std::min(gImport, s);
    }
  }
  fs::remove_all(dir, ec);
}

void PrintFigures() {
  std::printf("\nRebuild of every section through the driver (best of the iterations, one process):\n");
  for (const auto& [n, f] : {std::pair{1000, gRoad1000}, std::pair{4000, gRoad4000}})
    std::printf("  %4d sections: %8.1f us per section, at most 2000  (%ld computed lines, %ld points)\n", n,
                1e6 * f.perSection,
                f.lines, f.points);
  if (gRoad1000.perSection > 0)
    std::printf("  ratio 4000/1000 of the whole rebuild: %.2f  (linear growth 4.0, at most 4.4; per section %.2f)\n",
                4.0 * gRoad4000.perSection / gRoad1000.perSection, gRoad4000.perSection / gRoad1000.perSection);
  std::printf("  computed lines of a section in the open:%s; in the tunnel:%s\n", gLinesOpen.c_str(),
              gLinesTunnel.c_str());
  std::printf("  sections of the 4000-section road holding line:");
  for (size_t i = 0; i < gHolding.size(); ++i) std::printf(" %d: %ld", kKeyLines[i], gHolding[i]);
  std::printf("\n");

  std::vector<int> order(kRows);
  for (int i = 0; i < kRows; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](int a, int b) { return gStages.own[a] > gStages.own[b]; });
  double sum = 0;
  for (double s : gStages.own) sum += s;
  std::printf("\nStages of one rebuild of the 4000-section road (own time, the timed table in use):\n");
  std::printf("  whole rebuild %.1f ms, in the stages %.1f ms, the driver's own work %.1f ms\n", 1e3 * gStagedTotal,
              1e3 * sum, 1e3 * (gStagedTotal - sum));
  for (int k = 0; k < 3; ++k) {
    const int i = order[k];
    std::printf("  %d. %-16s %8.1f ms  %5.1f%%  %ld calls\n", k + 1, kRowNames[i], 1e3 * gStages.own[i],
                gStagedTotal > 0 ? 100.0 * gStages.own[i] / gStagedTotal : 0.0, gStages.calls[i]);
  }

  std::printf("  rows reached (calls):");
  for (int i = 0; i < kRows; ++i)
    if (gStages.calls[i]) std::printf(" %s (%ld)", kRowNames[i], gStages.calls[i]);
  std::printf("\n");

  if (gImport >= 0)
    std::printf("\nImport of the sample project samples/e6-hov (not the generated road; %zu result sections): %.1f ms\n",
                gImportSections, 1e3 * gImport);
  else
    std::printf("\nImport of the sample project samples/e6-hov failed\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ImportSample();
  PrintFigures();
  return 0;
}
