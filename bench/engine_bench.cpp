// The cross-section construction engine over whole roads: every section rebuilt through the driver.
//
// The road is generated in memory (tests/support/genroad.h: a rolling road in cut and fill whose design
// data reach every stage of the engine).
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
#include "support/genroad.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

using vnt_test::GenRoad;
using vnt_test::GenRoadOptions;
using vnt_test::kGenRoadSpacing;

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
const std::vector<int> kKeyLines = {2, 5, 6, 9, 10, 14, 41, 50, 60, 70, vnt_test::kGenRoadComposedJoined, vnt_test::kGenRoadComposedOutline};
std::vector<long> gHolding;  // sections of the larger road holding each key line
std::string gLinesOpen, gLinesTunnel;  // computed line numbers of a section outside and inside the tunnel
double gStagedTotal = 0;  // the timed-table rebuild, seconds
double gImport = -1;      // seconds; negative when the import did not run
size_t gImportSections = 0;

bool Rebuild(const GenRoad& road) { return road.Rebuild(); }

// Both roads in one benchmark, rebuilt in turn in every iteration, so that both meet the same load of
// the machine; the best iteration of each counts.
void BM_Rebuild(benchmark::State& state) {
  GenRoad small(GenRoadOptions{.sections = 1000}), large(GenRoadOptions{.sections = 4000});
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
    figures->perSection = best / road->options().sections;
    std::tie(figures->lines, figures->points) = road->Computed();
  }
  gHolding = large.Holding(kKeyLines);
  gLinesOpen = large.LinesAt(0.2 * large.length());
  gLinesTunnel = large.LinesAt(0.5 * large.length());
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
