// Clipping and repairing long section lines: a terrain-like profile of n points clipped at a slope
// line that meets it near its far end, and the fold and overhang repairs walked over the whole line.
// Time per point should stay flat as n grows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "calc/profilecross.h"
#include "calc/profilerepair.h"
#include "roaddb/sectionline.h"
#include "roaddb/sectionpoint.h"

namespace {

// A rolling profile from offset 0 every 0.1 m, with small folds every 50 points.
SfSectionLine* MakeProfile(int n) {
  SfSectionLine* line = SfSectLineCreate();
  for (int i = 0; i < n; ++i) {
    double x = i * 0.1 + (i % 50 == 25 ? -0.15 : 0.0);
    double h = 3.0 * std::sin(x / 7.0) + 0.5 * std::sin(x / 0.9);
    pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(x), static_cast<float>(h), 0);
  }
  return line;
}

// A line of the same density crossing the profile near 90 % of its width.
SfSectionLine* MakeCrossing(int n) {
  SfSectionLine* line = SfSectLineCreate();
  double x0 = n * 0.1 * 0.9;
  for (int i = 0; i < n; ++i) {
    double x = i * 0.1;
    pSfSectLineInsertPtValues(line, nullptr, static_cast<float>(x), static_cast<float>((x0 - x) * 2.0), 0);
  }
  return line;
}

void BM_ClipAtLine(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SfSectionLine* other = MakeCrossing(n);
  for (auto _ : state) {
    state.PauseTiming();
    SfSectionLine* line = MakeProfile(n);
    state.ResumeTiming();
    benchmark::DoNotOptimize(boSfXsBuildClipAtLine(line, other, 2, 0.005, kSfUndefined));
    state.PauseTiming();
    vSfSectLineFree(line);
    state.ResumeTiming();
  }
  vSfSectLineFree(other);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ClipAtLine)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

void BM_Repairs(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SfSectionLine* reference = MakeProfile(n);
  for (auto _ : state) {
    state.PauseTiming();
    SfSectionLine* line = MakeProfile(n);
    state.ResumeTiming();
    vSfXsBuildUnfoldLineKeep(line, reference);
    vSfXsBuildRepairOverhangs(line, reference);
    state.PauseTiming();
    vSfSectLineFree(line);
    state.ResumeTiming();
  }
  vSfSectLineFree(reference);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Repairs)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
