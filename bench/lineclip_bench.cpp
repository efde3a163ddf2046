// Clipping long lines by polygons and removing their loops: time against the number of vertices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "vx2gr.h"

namespace {

// A ring of n vertices round (0,0), its radius waving between 90 and 110.
GrPolygon* WavyRing(int n) {
  GrPolygon* ring = YgPolygonCreate(0, 0, 0);
  for (int i = 0; i < n; ++i) {
    double a = kGeoTwoPi * i / n, r = 100.0 + 10.0 * std::sin(37.0 * a);
    YgPolygonAddP2d(ring, nullptr, {r * std::cos(a), r * std::sin(a)});
  }
  return ring;
}

// A line of n vertices zigzagging from x = -150 to 150 across the ring's edge again and again.
GrLine* Zigzag(int n) {
  GrLine* line = LiLineCreate(0, 0, 0);
  for (int i = 0; i < n; ++i) LiLineAddP2d(line, nullptr, {-150.0 + 300.0 * i / n, (i & 1) ? 120.0 : -120.0});
  return line;
}

void BM_LinePolygonClip(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  GrPolygon* ring = WavyRing(n);
  GrLine* line = Zigzag(n);
  for (auto _ : state) {
    GrLine* inside = pLiLinePolygonClip(line, ring, kGrLineClipInside);
    benchmark::DoNotOptimize(inside);
    vLiLineDelete(inside);
  }
  vLiLineDelete(line);
  vYgPolygonDelete(ring);
  state.SetComplexityN(n);
}
BENCHMARK(BM_LinePolygonClip)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

// A line that winds round in n / 4 loops, each crossing the stretch before it.
void BM_LineRemoveLoops(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    GrLine* line = LiLineCreate(0, 0, 0);
    for (int i = 0; i < n / 4; ++i) {
      double x = 10.0 * i;
      LiLineAddP2d(line, nullptr, {x, 0});
      LiLineAddP2d(line, nullptr, {x + 8, 0});
      LiLineAddP2d(line, nullptr, {x + 8, 3});
      LiLineAddP2d(line, nullptr, {x + 5, -3});
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(boLiLineRemoveSelfIntersectionsAdvanced(line, 1));
    state.PauseTiming();
    vLiLineDelete(line);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_LineRemoveLoops)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
