// A complete import of a large KORVA project through the export (every flag, on a new road file).
//
// Two kinds of project, both built from the road sample at run time into a temporary folder:
// - long: the sample laid end to end many times: its alignment geometry shifted so that each copy
//   starts where the one before ends, every chainage table continued along the longer road (end marks
//   only after the last copy) and its result sections repeated, giving a model of some tens of
//   megabytes with thousands of result sections and every table filled;
// - dense (2,000, 8,000 and 30,000 sections): the sample's result sections repeated in turn along the
//   sample's own chainage range, evenly spaced, so that the side slopes change width at nearly every
//   section and the surfaces gather a jump point at nearly every one (a road whose lanes widen and
//   narrow all along); its design tables are the sample's.
//
// Each iteration times, from the same run, opening the design model alone, the whole export, and
// saving the road file it wrote alone (loaded first, untimed). The counters give the three times and
// the ratio of the export to the sum of the other two; the figures are printed again at the end, per
// project, with the peak resident memory of opening the model alone and of the whole import above
// what the process held before each (bench/peakmem.h). Each model is written once per benchmark,
// streamed, and the document it came from is gone before the first mark. With VNT_BENCH_KEEP set to a
// folder, the projects are written under it and kept (to import them with another build and compare
// the road files); else they go to the temporary folder and are removed.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "KorvaImport/korvaimport.h"
#include "KorvaImport/vntkorva.h"
#include "KvDesignModel.h"
#include "roaddb/sfdb.h"
#include "roadfile/sffile.h"
#include "peakmem.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCopies = 100; // road sample lengths laid end to end

bool IsEndMark(double chainage) { return chainage >= 999998.0 || chainage <= -99998.0; }

// Shifts every chainage of the document by offset (end marks stay) and every plan coordinate by
// (north, east).
void Shift(json& j, double offset, double north, double east) {
  if (j.is_array()) {
    for (json& e : j) Shift(e, offset, north, east);
    return;
  }
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    json& v = it.value();
    if (v.is_number() && (key == "chainage" || key == "from_chainage" || key == "to_chainage" ||
                          key == "start_chainage" || key == "end_chainage")) {
      if (!IsEndMark(v.get<double>())) v = v.get<double>() + offset;
    } else if (v.is_number() && (key == "start_north" || key == "end_north")) {
      v = v.get<double>() + north;
    } else if (v.is_number() && (key == "start_east" || key == "end_east")) {
      v = v.get<double>() + east;
    } else {
      Shift(v, offset, north, east);
    }
  }
}

double RowChainage(const json& row) {
  for (const char* key : {"chainage", "from_chainage", "start_chainage"})
    if (row.contains(key) && row[key].is_number()) return row[key].get<double>();
  return 0.0;
}

// Continues a table by the rows of the next copy: the end marks at the end of the table so far go,
// and a first row at the chainage where the table ends is not repeated.
void Continue(json& dst, const json& src) {
  while (!dst.empty() && IsEndMark(RowChainage(dst.back()))) dst.erase(dst.size() - 1);
  for (const json& row : src) {
    const bool repeat = !dst.empty() && &row == &src.front() && RowChainage(row) == RowChainage(dst.back());
    if (!repeat) dst.push_back(row);
  }
}

// The road sample laid end to end kCopies times.
json MakeLongModel(const json& sample) {
  const json& elements = sample["in_data"]["alignments"][0]["horizontal_line_elements"];
  const double length = elements.back()["end_chainage"].get<double>() - elements.front()["start_chainage"].get<double>();
  const double dn = elements.back()["end_north"].get<double>() - elements.front()["start_north"].get<double>();
  const double de = elements.back()["end_east"].get<double>() - elements.front()["start_east"].get<double>();

  json model = sample;
  json& in = model["in_data"];
  for (int k = 1; k < kCopies; ++k) {
    json copy = sample;
    Shift(copy, k * length, k * dn, k * de);
    const json& cin = copy["in_data"];
    Continue(in["alignments"][0]["horizontal_line_elements"], cin["alignments"][0]["horizontal_line_elements"]);
    Continue(in["alignments"][0]["vertical_line_angle_points"], cin["alignments"][0]["vertical_line_angle_points"]);
    for (const char* table :
         {"elevation_differences", "surface_boundaries_left", "surface_boundaries_right", "surface_edge_alignments",
          "embankment_ditchs", "rock_shelfs_left", "rock_shelfs_right", "ditch_depths", "connected_ws_models",
          "pvmt_sections_soil", "pvmt_sections_rock", "sub_grades", "top_soil_removals", "soft_spot_removals"})
      Continue(in[table], cin[table]);
    for (size_t s = 0; s < in["surfaces"].size(); ++s)
      Continue(in["surfaces"][s]["descriptions"], cin["surfaces"][s]["descriptions"]);
    for (size_t d = 0; d < in["closed_drainages"].size(); ++d)
      Continue(in["closed_drainages"][d]["sections"], cin["closed_drainages"][d]["sections"]);
    for (size_t l = 0; l < in["detailed_pvmt_layers"].size(); ++l)
      for (const char* side : {"surfaces_left", "surfaces_right"})
        for (size_t s = 0; s < in["detailed_pvmt_layers"][l][side].size(); ++s)
          Continue(in["detailed_pvmt_layers"][l][side][s]["sections"], cin["detailed_pvmt_layers"][l][side][s]["sections"]);
    Continue(model["result_data"]["sections"], copy["result_data"]["sections"]);
  }
  return model;
}

// The dense model: the sample's result sections taken in turn, count of them spread evenly over the
// chainages from the sample's first section to its last. Written section by section, so that only one
// section's document is held at a time.
void WriteDenseModel(std::ostream& out, const json& sample, size_t count) {
  const json& sections = sample["result_data"]["sections"];
  const double first = sections.front()["chainage"].get<double>();
  const double last = sections.back()["chainage"].get<double>();
  out << '{';
  bool comma = false;
  for (auto it = sample.begin(); it != sample.end(); ++it) {
    out << (comma ? "," : "") << json(it.key()) << ':';
    comma = true;
    if (it.key() != "result_data") {
      out << it.value();
      continue;
    }
    out << '{';
    bool inner = false;
    for (auto r = it.value().begin(); r != it.value().end(); ++r) {
      out << (inner ? "," : "") << json(r.key()) << ':';
      inner = true;
      if (r.key() != "sections") {
        out << r.value();
        continue;
      }
      out << '[';
      for (size_t k = 0; k < count; ++k) {
        json section = sections[k % sections.size()];
        section["chainage"] = first + (last - first) * static_cast<double>(k) / static_cast<double>(count - 1);
        out << (k ? "," : "") << section;
      }
      out << ']';
    }
    out << '}';
  }
  out << '}';
}

json ReadSample() {
  std::ifstream in(std::string(VNT_SOURCE_DIR) + "/samples/e6-hov/e6-hov.kvdm.json");
  return json::parse(in);
}

// A generated project in a folder of its own, gone with the object unless kept.
struct Project {
  fs::path dir;       // temporary folder
  std::string gen;    // the ".gen" path; the model is its sidecar
  std::string road;   // the road file the export writes
  std::string again;  // the road file saved again
  std::string settings;
  size_t modelBytes = 0;
  size_t sections = 0;
  bool keep = false;

  // write streams the model and gives its number of result sections.
  Project(const std::string& name, const std::function<size_t(std::ostream&)>& write) {
    const char* kept = std::getenv("VNT_BENCH_KEEP");
    keep = kept && *kept;
    dir = keep ? fs::path(kept) / name : fs::temp_directory_path() / fmt::format("korva-import-bench-{}-{}", ::getpid(), name);
    fs::create_directories(dir);
    gen = (dir / "project.gen").string();
    road = (dir / "project.sfi").string();
    again = (dir / "again.sfi").string();
    settings = std::string(VNT_SOURCE_DIR) + "/samples/factory-settings.ini";
    std::ofstream(gen) << "KORVA prosjekt\n";
    const std::string modelPath = KvDesignModel::CDesignModel::ModelFilePath(gen);
    {
      std::ofstream out(modelPath, std::ios::binary);
      sections = write(out);
    }
    modelBytes = static_cast<size_t>(fs::file_size(modelPath));
  }
  ~Project() {
    std::error_code ec;
    if (!keep) fs::remove_all(dir, ec);
  }
  Project(const Project&) = delete;
  Project& operator=(const Project&) = delete;
};

struct Figures {
  double open = 0, import = 0, save = 0;  // seconds, summed over the iterations
  double openPeak = 0, importPeak = 0;    // MB above the start, the highest of the iterations
  long runs = 0;
};

// The figures of one project, for the summary at the end.
struct Row {
  std::string name;
  double modelMB = 0;
  size_t sections = 0;
  Figures figures;
};
std::vector<Row> gRows;

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void RunImports(benchmark::State& state, const std::string& name, const Project& p) {
  Figures f;
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    vnt_bench::PeakWatch watch;
    auto t0 = Clock::now();
    int error = 0;
    std::unique_ptr<KvDesignModel::CDesignModel> model(KvDesignModel::CDesignModel::Open(p.gen, error));
    model.reset();
    auto t1 = Clock::now();
    f.openPeak = std::max(f.openPeak, watch.Extra());
    if (error != 0) {
      state.SkipWithError("the model does not open");
      break;
    }

    fs::remove(p.road);
    char* log = nullptr;
    watch.Reset();
    auto t2 = Clock::now();
    const int result = iVntKorvaConvertDatabase(p.gen.c_str(), p.road.c_str(), kKorvaFlagsAll, &log, p.settings.c_str(), 0, 0);
    auto t3 = Clock::now();
    f.importPeak = std::max(f.importPeak, watch.Extra());
    if (result != 0) {
      state.SkipWithError("the import failed");
      break;
    }

    SfDb* db = SfDbCreate();
    boSfFileLoad(db, p.road.c_str());
    auto t4 = Clock::now();
    const int saved = boSfFileSave(db, p.again.c_str());
    auto t5 = Clock::now();
    vSfDbDelete(db);
    if (!saved) {
      state.SkipWithError("the road file does not save");
      break;
    }
    f.open += Seconds(t0, t1);
    f.import += Seconds(t2, t3);
    f.save += Seconds(t4, t5);
    ++f.runs;
    state.SetIterationTime(Seconds(t2, t3));
  }
  if (f.runs == 0) return;
  state.counters["open_ms"] = 1000.0 * f.open / f.runs;
  state.counters["save_ms"] = 1000.0 * f.save / f.runs;
  state.counters["import_ms"] = 1000.0 * f.import / f.runs;
  state.counters["ratio"] = f.import / (f.open + f.save);
  state.counters["open_peak_MB"] = f.openPeak;
  state.counters["import_peak_MB"] = f.importPeak;
  state.counters["model_MB"] = p.modelBytes / 1e6;
  state.counters["sections"] = static_cast<double>(p.sections);
  state.counters["road_MB"] = static_cast<double>(fs::file_size(p.road)) / 1e6;
  gRows.push_back(Row{name, p.modelBytes / 1e6, p.sections, f});
}

void BM_KorvaImport(benchmark::State& state) {
  const Project p("long", [](std::ostream& out) {
    const json model = MakeLongModel(ReadSample());
    out << model;
    return model["result_data"]["sections"].size();
  });
  RunImports(state, "long", p);
}
BENCHMARK(BM_KorvaImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KorvaImportDense(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const std::string name = fmt::format("dense-{}", count);
  const Project p(name, [count](std::ostream& out) {
    WriteDenseModel(out, ReadSample(), count);
    return count;
  });
  RunImports(state, name, p);
}
BENCHMARK(BM_KorvaImportDense)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Row& r : gRows) {
    const Figures& f = r.figures;
    const double n = static_cast<double>(f.runs);
    std::printf(
        "%s: model %.1f MB, %zu result sections; per import: opening the model %.0f ms, saving the road file "
        "%.0f ms, the whole import %.0f ms = %.2f x the two together\n"
        "  peak memory above the start: opening the model %.0f MB (%.2f x the model), the whole import %.0f MB "
        "(%.2f x the model)\n",
        r.name.c_str(), r.modelMB, r.sections, 1000.0 * f.open / n, 1000.0 * f.save / n, 1000.0 * f.import / n,
        f.import / (f.open + f.save), f.openPeak, f.openPeak / r.modelMB, f.importPeak, f.importPeak / r.modelMB);
  }
  return 0;
}
