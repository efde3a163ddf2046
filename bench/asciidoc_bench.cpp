// Writing and reading an exchange document of a million line elements (1000 3D lines of 1000
// elements, some of them arcs and clothoids, with field values), against a baseline on the same
// bytes: splitting them into lines and parsing every number with std::from_chars. Each read
// benchmark reports its own MB/s, the baseline's MB/s measured in the same run, and their ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <ctime>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "roadfile/asciidoc.h"
#include "roadfile/asciirecords.h"
#include "vx2gr.h"

namespace {

constexpr int kLines = 1000;
constexpr int kElms = 1000;

GrLineSet* MakeLines() {
  GrLineSet* set = LiLinesCreate(8, 0);
  for (int l = 0; l < kLines; ++l) {
    GrLine* line = LiLinesCreate3dLine(set, l + 1, nullptr);
    double x = 6543210.0 + l * 37.125, y = 1234567.0 - l * 11.5;
    for (int e = 0; e < kElms; ++e) {
      x += 1.0 + (e % 7) * 0.125;
      y += 0.5 - (e % 5) * 0.03125;
      LiLineAddP(line, nullptr, {x, y, 100.0 + (e % 100) * 0.001});
    }
    int k = 0;
    for (GrElm* e = LiElmGetFirst(line); e && LiElmGetNext(e); e = LiElmGetNext(e), ++k) {
      if (k % 50 == 10) boLiElmSet2pArc(line, e, 250.0, 0);
      if (k % 50 == 30) boLiElmSetClotoide(line, e, 0.0, 400.0, 120.0);
    }
  }
  return set;
}

int LineFields(void*, const void* object, int column, const char** text) {
  static thread_local char buf[32];
  std::snprintf(buf, sizeof buf, column == 0 ? "%ld.5" : "L%ld", lLiLineGetID(static_cast<const GrLine*>(object)));
  *text = buf;
  return 1;
}

// Writes the document to a file, or to memory (path null); the memory text is copied out when keep
// is given, otherwise only its length is returned.
size_t WriteDoc(GrLineSet* set, const char* path, std::string* keep = nullptr) {
  AfDoc* doc = AfDocCreate(path);
  vAfDocSetType(doc, "bench");
  AfSect* s = pAfSectAdd(doc, "LINES", kAfKindLines);
  vAfSectSetColumn(doc, s, 0, "CHAIN");
  vAfSectSetColumn(doc, s, 1, "NAME");
  boAfDocWriteHeader(doc);
  for (GrLine* l = LiLinesGetFirst(set); l; l = LiLinesGetNext(set, l)) boAfLineWrite(doc, s, l, LineFields, nullptr);
  vAfDocFlush(doc);
  const char* t = nullptr;
  long len = 0;
  if (boAfDocGetText(doc, &t, &len) && keep) keep->assign(t, static_cast<size_t>(len));
  vAfDocClose(doc);
  return static_cast<size_t>(len);
}

struct Fixture {
  GrLineSet* set = MakeLines();
  std::string text;
  std::string path = "/tmp/asciidoc_bench_" + std::to_string(::getpid()) + ".txt";
  Fixture() {
    WriteDoc(set, nullptr, &text);
    WriteDoc(set, path.c_str());
  }
  ~Fixture() {
    std::remove(path.c_str());
    vLiLinesDelete(set);
  }
};

Fixture& Data() {
  static Fixture f;
  return f;
}

// The baseline: lines split at LF (a CR before it dropped), every blank-separated token that is a
// number parsed with std::from_chars. Returns a checksum so that nothing is optimised away.
double Baseline(const std::string& text) {
  double sum = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* stop = nl ? nl : end;
    const char* lineEnd = stop > p && stop[-1] == '\r' ? stop - 1 : stop;
    const char* q = p;
    while (q < lineEnd) {
      while (q < lineEnd && *q == ' ') ++q;
      double v;
      const auto r = std::from_chars(q, lineEnd, v);
      if (r.ec == std::errc()) {
        sum += v;
        q = r.ptr;
      } else {
        while (q < lineEnd && *q != ' ') ++q;
      }
    }
    p = nl ? nl + 1 : end;
  }
  return sum;
}

// Thread CPU time in seconds: the machine may be busy, so both sides are measured in CPU time.
double CpuNow() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double BaselineMBps(const std::string& text) {
  double best = 1e30;
  for (int i = 0; i < 5; ++i) {
    const double t0 = CpuNow();
    benchmark::DoNotOptimize(Baseline(text));
    const double s = CpuNow() - t0;
    if (s < best) best = s;
  }
  return static_cast<double>(text.size()) / best / 1e6;
}

long ReadAll(AfDoc* doc) {
  AfSect* s = pAfSectFind(doc, "LINES", kAfKindLines);
  long id = 0, elements = 0;
  char name[32], value[64];
  while (lAfObjReadNext(doc, s, &id) >= 0) {
    GrLine* line = LiLineCreate(0, 8, boAfObjIs3d(doc));
    boAfLineRead(doc, s, line);
    while (boAfFieldNext(doc, s, name, sizeof name, value, sizeof value)) {
    }
    elements += iLiElmGetCount(line);
    vLiLineDelete(line);
  }
  return elements;
}

void Report(benchmark::State& state, size_t bytes, double seconds) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  const double own = static_cast<double>(bytes) * static_cast<double>(state.iterations()) / seconds / 1e6;
  const double base = BaselineMBps(Data().text);
  state.counters["MB/s"] = own;
  state.counters["baseline_MB/s"] = base;
  state.counters["baseline/own"] = base / own;
}

void BM_WriteMem(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) benchmark::DoNotOptimize(WriteDoc(f.set, nullptr));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void BM_WriteFile(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) WriteDoc(f.set, f.path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void BM_ReadMem(benchmark::State& state) {
  Fixture& f = Data();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    AfDoc* doc = AfDocOpenMem(f.text.data(), static_cast<long>(f.text.size()));
    if (ReadAll(doc) != static_cast<long>(kLines) * kElms) state.SkipWithError("element count");
    vAfDocClose(doc);
    seconds += CpuNow() - t0;
  }
  Report(state, f.text.size(), seconds);
}

void BM_ReadFile(benchmark::State& state) {
  Fixture& f = Data();
  double seconds = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    AfDoc* doc = AfDocOpenFile(f.path.c_str());
    if (ReadAll(doc) != static_cast<long>(kLines) * kElms) state.SkipWithError("element count");
    vAfDocClose(doc);
    seconds += CpuNow() - t0;
  }
  Report(state, f.text.size(), seconds);
}

void BM_Baseline(benchmark::State& state) {
  Fixture& f = Data();
  for (auto _ : state) benchmark::DoNotOptimize(Baseline(f.text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

BENCHMARK(BM_Baseline)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });
BENCHMARK(BM_WriteMem)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });
BENCHMARK(BM_ReadMem)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Setup([](const benchmark::State&) { Data(); });

}  // namespace

BENCHMARK_MAIN();
