// Building and walking long host lines: time per element.
#include <benchmark/benchmark.h>

#include "vx2gr.h"

namespace {

constexpr int kElements = 1000000;

double BuildWalkDelete() {
  GrLine* line = LiLineCreate(0, 8, 1);
  for (int i = 0; i < kElements; ++i) {
    GrElm* e = LiLineAddP(line, nullptr, {double(i), double(i & 7), 0.0});
    static_cast<int*>(LiElmGetData(line, e))[0] = i;
  }
  double sum = 0;
  GeoPoint3d p;
  for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) {
    vLiElmGetP(line, e, &p);
    sum += p.x + LiElmGetType(e);
  }
  vLiLineDelete(line);
  return sum;
}

// A million-element line built, walked and deleted. One untimed round first pages the element memory
// in; later lines reuse it, as a long-running process does.
void BM_LineBuildWalkDelete(benchmark::State& state) {
  benchmark::DoNotOptimize(BuildWalkDelete());
  for (auto _ : state) benchmark::DoNotOptimize(BuildWalkDelete());
  state.SetItemsProcessed(state.iterations() * kElements);
  state.counters["ns_per_element"] = benchmark::Counter(
      double(state.iterations()) * kElements, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LineBuildWalkDelete)->Unit(benchmark::kMillisecond);

void BM_LineWalk(benchmark::State& state) {
  GrLine* line = LiLineCreate(0, 0, 0);
  for (int i = 0; i < kElements; ++i) LiLineAddP2d(line, nullptr, {double(i), 0.0});
  for (auto _ : state) {
    double sum = 0;
    for (GrElm* e = LiElmGetFirst(line); e; e = LiElmGetNext(e)) sum += pLiElmGetP2d(line, e)->x;
    benchmark::DoNotOptimize(sum);
  }
  vLiLineDelete(line);
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_LineWalk)->Unit(benchmark::kMillisecond);

// Inserting before an element in the middle and deleting it again.
void BM_LineInsertDelete(benchmark::State& state) {
  GrLine* line = LiLineCreate(0, 0, 0);
  for (int i = 0; i < 1000; ++i) LiLineAddP2d(line, nullptr, {double(i), 0.0});
  GrElm* mid = LiElmGetFirst(line);
  for (int i = 0; i < 500; ++i) mid = LiElmGetNext(mid);
  for (auto _ : state) {
    GrElm* e = LiLineAddP2d(line, mid, {0.5, 0.5});
    vLiLineDeleteElm(line, e);
  }
  vLiLineDelete(line);
}
BENCHMARK(BM_LineInsertDelete);

}  // namespace

BENCHMARK_MAIN();
