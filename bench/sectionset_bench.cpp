// Speed of the section set at the size of a large road: finding a section by chainage, copying the
// whole set, and merging a second set into it.
#include <benchmark/benchmark.h>

#include <random>

#include "roaddb/sectionset.h"

namespace {

// A set of n sections 20 m apart, each with two lines of ten points and one mass entry.
SfSectionSet* MakeSet(int n) {
  SfSectionSet* set = SfSectsCreate();
  for (int i = 0; i < n; ++i) {
    SfSection* s = pSfSectsAddSection(set, nullptr, 20.0 * i);
    for (int k = 1; k <= 2; ++k) {
      SfSectionLine* l = pSfSectAddLine(s, nullptr, lSfLayerIdMake(k, 5));
      for (int p = 0; p < 10; ++p) pSfSectLineInsertPtValues(l, nullptr, p - 5.0f, 10.0f + p, 10100 + p);
    }
    pSfSectAddMass(s, nullptr, 3)->value1 = i;
  }
  return set;
}

void BM_FindAtChainage(benchmark::State& state) {
  SfSectionSet* set = MakeSet(static_cast<int>(state.range(0)));
  std::mt19937 rng(1);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(state.range(0)) - 1);
  for (auto _ : state) benchmark::DoNotOptimize(pSfSectsFindAtChainage(set, 20.0 * pick(rng) + 0.0002));
  vSfSectsFree(&set);
}
BENCHMARK(BM_FindAtChainage)->Arg(1000)->Arg(50000);

void BM_FindNearestFromFirst(benchmark::State& state) {
  SfSectionSet* set = MakeSet(static_cast<int>(state.range(0)));
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(state.range(0)) - 1);
  for (auto _ : state)
    benchmark::DoNotOptimize(pSfSectFindNearest(pSfSectsGetFirst(set), 20.0 * pick(rng) + 0.0004, 0.001));
  vSfSectsFree(&set);
}
BENCHMARK(BM_FindNearestFromFirst)->Arg(50000);

void BM_Copy(benchmark::State& state) {
  SfSectionSet* src = MakeSet(static_cast<int>(state.range(0)));
  SfSectionSet* dst = SfSectsCreate();
  for (auto _ : state) {
    vSfSectsCopy(dst, src);
    benchmark::DoNotOptimize(pSfSectsFindAtChainage(dst, 100.0));  // builds the copy's index
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  vSfSectsFree(&dst);
  vSfSectsFree(&src);
}
BENCHMARK(BM_Copy)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Merging sections that fall between the existing ones: every one is an insertion in the middle.
void BM_MergeInterleaved(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SfSectionSet* src = SfSectsCreate();
  for (int i = 0; i < n; ++i) pSfSectsAddSection(src, nullptr, 20.0 * i + 10.0);
  for (auto _ : state) {
    state.PauseTiming();
    SfSectionSet* dst = MakeSet(n);
    state.ResumeTiming();
    vSfSectsMerge(dst, src);
    state.PauseTiming();
    vSfSectsFree(&dst);
    state.ResumeTiming();
  }
  vSfSectsFree(&src);
}
BENCHMARK(BM_MergeInterleaved)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
