// The cross-section construction engine over whole roads: every section rebuilt through the driver.
//
// A road is generated in memory: a straight centre line with a gently rolling vertical alignment, one cross
// section every 10 m reaching 30 m to either side, each with a terrain line and a rock line (physical
// lines, kind 2: 1 terrain, 6 rock) that rise and fall along the road so that sections lie in cut and in
// fill. The design data hold surface-generation groups for the road surface (layer 0: lanes and shoulders),
// for layers 3, 4 and 40, for the ditch layers 45 to 47 and an extra surface (layer 100, so every stage
// flag is on), a pavement package of two layers under the road surface on soil and on rock; a tunnel parameter table places a
// tunnel (layer 30, the standard class with a half-circle roof) over the middle fifth of the road.
//
// Two roads are timed in the same run, of 1,000 and of 4,000 sections: each iteration removes the computed
// lines of both and builds every section again (iSfCalcSectionsRebuild), one road after the other so that
// both meet the same load of a shared machine; the best iteration of each counts. The figures printed at
// the end are the time per section of each road and their ratio (the 4,000-section road over the
// 1,000-section one: linear growth keeps it near 1), then, from one rebuild of the larger road run through
// a stage table whose rows time the library's own rows, the three stages that cost most (own time: a stage
// called from within another through the table is counted to the inner one only). Last, the import of the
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
#include "design/design.h"
#include "design/pavement.h"
#include "design/surfgen.h"
#include "design/tunnelparam.h"
#include "roaddb/alignlines.h"
#include "roaddb/layernames.h"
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
    Group(list, 0, {{-10200, 1.0, -0.04}, {-10100, 3.5, -0.025}, {10100, 3.5, -0.025}, {10200, 1.0, -0.04}},
          length);
    Group(list, 3, {{-10100, 4.5, -0.03}, {10100, 4.5, -0.03}}, length);
    Group(list, 4, {{-10100, 5.0, -0.035}, {10100, 5.0, -0.035}}, length);
    Group(list, 40, {{-10100, 4.0, -0.03}, {10100, 4.0, -0.03}}, length);
    Group(list, 100, {{-10100, 6.0, -0.02}, {10100, 6.0, -0.02}}, length);
    // Ditch layers: a left ditch (45) and two on the right (46, 47).
    Group(list, 45, {{-10100, 1.5, 0.0}, {-10200, 1.0, -0.3}}, length);
    Group(list, 46, {{10100, 2.0, 0.0}, {10200, 1.0, -0.3}}, length);
    Group(list, 47, {{10100, 2.5, -0.5}}, length);
    // Pavement: one package over the whole road, a wearing course and a base under the lanes and
    // shoulders.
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
      surface->thickness[6] = 0.5;
    }
    vSfDbSetDesign(db, design);

    SfLayerNameList* names = SfLayerNamesCreate();
    vSfDbSetLayerNames(db, names);
    pSfLayerNamesSetName(names, lSfLayerIdMake(1, 30), "Tunnel");
    pSfLayerNamesSetName(names, lSfLayerIdMake(1, 31), "Tunnel outline");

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
