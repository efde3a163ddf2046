// Thinning a long noisy profile: a 200,000-vertex 3D line of a rolling terrain with centimetre noise.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "foundation/linethin.h"
#include "vx2gr.h"

namespace {

constexpr int kVertices = 200000;

// A profile along x every 0.5 m: long hills, short undulations and noise of up to 2 cm from a fixed
// generator, so every run thins the same line.
GrLine* MakeProfile() {
  GrLine* line = LiLineCreate(0, 0, 1);
  uint32_t state = 12345;
  for (int i = 0; i < kVertices; ++i) {
    state = state * 1664525u + 1013904223u;
    double noise = (double(state >> 8) / double(1u << 24) - 0.5) * 0.04;
    double x = i * 0.5;
    double z = 40.0 * std::sin(x / 900.0) + 3.0 * std::sin(x / 70.0) + noise;
    LiLineAddP(line, nullptr, {x, 0.0, z});
  }
  return line;
}

void BM_SimplifyNoisyProfile(benchmark::State& state) {
  const double tolerance = 0.05;
  int64_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    GrLine* line = MakeProfile();
    state.ResumeTiming();
    SimplifyLine(line, tolerance);
    state.PauseTiming();
    kept = iLiElmGetCount(line);
    vLiLineDelete(line);
    state.ResumeTiming();
  }
  state.counters["kept"] = double(kept);
  state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_SimplifyNoisyProfile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
