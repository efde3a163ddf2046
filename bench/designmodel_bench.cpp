// Opening a large design model: a ~50 MB model of a long road with dense result sections is
// written to a temporary folder once, then opened (read, parsed, turned into objects) per iteration.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "KvDesignModel.h"
#include "designmodel/modelload.h"

namespace fs = std::filesystem;
using namespace KvDesignModel;

namespace {

// Generates the model as JSON text by appending to one string, with small helpers for points and
// point lists. The first call to Sample() builds the text, keeps it in memory and writes it to
// disk; both benchmarks make that call before their timed loop. One then opens the file by its
// path, the other hands the kept text straight to a chosen parser.
void Point(std::string& out, double d, double e) {
  fmt::format_to(std::back_inserter(out), R"({{"distance": {:.4f}, "elevation": {:.4f}}})", d, e);
}

// Writes n points from x0 in steps of dx, each 0.01 lower than the one before: road_bed, with 10
// points from -7.0 in steps of 1.4, ends at distance 5.6 and elevation -0.99.
void Points(std::string& out, const char* key, int n, double x0, double dx, double z0) {
  fmt::format_to(std::back_inserter(out), R"("{}": [)", key);
  for (int i = 0; i < n; ++i) {
    if (i) out += ", ";
    Point(out, x0 + i * dx, z0 - 0.01 * i);
  }
  out += "]";
}

// A model of about targetBytes: a few design tables and result sections every 5 m.
std::string MakeModel(size_t targetBytes) {
  std::string out;
  // The size is tested only before a section begins, so the last section and the closing brackets
  // run past the target; the extra 1 MiB leaves room for them without regrowing the string.
  out.reserve(targetBytes + (1 << 20));
  out += R"({"format": "kvdesignmodel", "format_version": 1, "in_data": {"model_version_number": 10.0,
  "model_type": 1, "reference_alignment_id": 1, "sub_surface_materials": ["Matjord", "Morene", "Fjell"],
  "surfaces": [)";
  for (int s = 0; s < 12; ++s) {
    if (s) out += ", ";
    // The integer division pairs the surfaces and the sign alternates: s = 0, 1, 2, 3 give -1.01,
    // 1.01, -2.01, 2.01.
    fmt::format_to(std::back_inserter(out), R"({{"surface_number": {}, "name": "Kjørefelt {}", "descriptions": [)",
                   (s % 2 ? 1 : -1) * (1.01 + s / 2), s);
    for (int d = 0; d < 40; ++d)
      fmt::format_to(std::back_inserter(out), R"({}{{"chainage": {}, "width": 3.5, "slope": -0.03}})", d ? ", " : "", d * 100);
    out += "]}";
  }
  out += R"(]}, "result_data": {"sections": [)";
  for (int k = 0; out.size() < targetBytes; ++k) {
    if (k) out += ",\n";
    double ch = k * 5.0;
    fmt::format_to(std::back_inserter(out), R"({{"chainage": {:.3f}, "terrain": {{"elevation": {:.4f}, "materials": [1, 2, 3], "layer_elevations": [)",
                   ch, 100.0 + 0.001 * k);
    // 41 terrain points, 1.5 apart, span distances -30 to 30.
    for (int j = 0; j < 41; ++j)
      fmt::format_to(std::back_inserter(out), R"({}{{"distance": {:.2f}, "surface": {:.4f}, "sub_surfaces": [{:.4f}, {:.4f}]}})",
                     j ? ", " : "", -30.0 + 1.5 * j, 0.02 * j, -0.3 + 0.02 * j, -2.5);
    out += R"(], "objects": [{"level": 999, "code": "T", )";
    Points(out, "points", 13, -30.0, 5.0, 100.0);
    // Doubled braces are fmt escapes for single ones: this closes the object, its array and the
    // terrain before the model opens.
    fmt::format_to(std::back_inserter(out), R"(}}]}}, "model": {{"ref_elevation": {:.4f}, "railway_ref_elevation": 0, "surfaces_left": [)",
                   101.0 + 0.001 * k);
    for (int i = 0; i < 8; ++i) {
      out += i ? ", {\"point\": " : "{\"point\": ";
      Point(out, -1.2 * i, -0.03 * i);
      fmt::format_to(std::back_inserter(out), R"(, "surface_number": {}}})", -(1.01 + i));
    }
    out += R"(], "surfaces_right": [)";
    for (int i = 0; i < 8; ++i) {
      out += i ? ", {\"point\": " : "{\"point\": ";
      Point(out, 1.2 * i, -0.03 * i);
      // On this side the surface number is an object with a decimal and a serial number, on the
      // left a plain number, so the text holds both forms.
      fmt::format_to(std::back_inserter(out), R"(, "surface_number": {{"decimal": {}, "serial_number": 1}}}})", 1.01 + i);
    }
    out += R"(], "pavement_layers": [)";
    for (int t = 0; t < 5; ++t) {
      fmt::format_to(std::back_inserter(out), R"({}{{"layer_type": {}, "layer_points": [)", t ? ", " : "", t + 1);
      for (int i = 0; i < 9; ++i) {
        out += i ? ", {\"point\": " : "{\"point\": ";
        Point(out, -6.0 + 1.5 * i, -0.1 * (t + 1));
        out += R"(, "surface_number": 1.01})";
      }
      out += "]}";
    }
    out += "], ";
    Points(out, "landscapings_left", 4, -12.0, 1.0, 0.0);
    out += ", ";
    Points(out, "landscapings_right", 4, 9.0, 1.0, 0.0);
    out += ", ";
    Points(out, "removal_bed", 10, -12.0, 2.4, -0.3);
    out += ", ";
    Points(out, "road_bed", 10, -7.0, 1.4, -0.9);
    // Appended without fmt, so these are two real braces: one closes the model, the other the
    // section.
    out += "}}";
  }
  out += "]}}\n";
  return out;
}

// Owns the temporary folder and removes it with its contents on destruction.
struct ModelFile {
  fs::path dir;
  fs::path file;
  std::string text;
  ModelFile() {
    // mkdtemp overwrites the six X characters in place, so the template must be a writable string.
    std::string templ = (fs::temp_directory_path() / "kvdm-bench-XXXXXX").string();
    dir = mkdtemp(templ.data());
    file = dir / "langvei.kvdm.json";
    text = MakeModel(50u << 20);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(file, std::ios::binary) << text;
  }
  ~ModelFile() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing from the
    // destructor.
    fs::remove_all(dir, ec);
  }
};

// The function-local static is built on the first call and destroyed at normal program exit, so
// the benchmarks share one file.
ModelFile& Sample() {
  static ModelFile file;
  return file;
}

void CountPoints(benchmark::State& state, const CDesignModel& model) {
  size_t points = 0;
  for (const CRResultSection* s : model.GetR()->GetSections()) points += s->GetModel()->GetRoadBed().size();
  state.counters["sections"] = static_cast<double>(model.GetR()->GetSections().size());
  benchmark::DoNotOptimize(points);
}

// Open from the file, as the import does.
void BM_OpenDesignModel(benchmark::State& state) {
  ModelFile& f = Sample();
  for (auto _ : state) {
    // Starts as a failure, so a call that leaves it untouched is not taken for a success.
    int error = 1;
    std::unique_ptr<CDesignModel> model(CDesignModel::Open(f.file.string(), error));
    if (error != 0 || !model) state.SkipWithError("the model did not open");
    // Counting the points and destroying the model are kept out of the measured time.
    state.PauseTiming();
    if (model) CountPoints(state, *model);
    model.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
  state.counters["MB"] = static_cast<double>(f.text.size()) / (1 << 20);
}
BENCHMARK(BM_OpenDesignModel)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same text through each parser, from memory: why the reader prefers the fast one.
void BM_ParseModelText(benchmark::State& state) {
  ModelFile& f = Sample();
  auto parser = static_cast<detail::JsonParser>(state.range(0));
  if (parser == detail::JsonParser::Fast && !detail::HasFastParser()) {
    state.SkipWithError("built without the fast parser");
    return;
  }
  for (auto _ : state) {
    int error = 1;
    // The model is destroyed at the end of each pass with the timer running, so unlike in
    // BM_OpenDesignModel the time includes its release.
    std::unique_ptr<CDesignModel> model(detail::ParseModelText(f.text, error, parser));
    if (error != 0) state.SkipWithError("the model did not parse");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.text.size()));
}
BENCHMARK(BM_ParseModelText)
    ->Arg(static_cast<int>(detail::JsonParser::Fast))
    ->Arg(static_cast<int>(detail::JsonParser::Plain))
    ->ArgNames({"parser(0=fast,1=plain)"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
