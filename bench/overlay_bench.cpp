// Polygon overlay as the engine uses it: the polygons below section lines inside a box, intersected,
// subtracted and united, at the origin and at map coordinates; joining strips with their heights; the
// area of a region read by each fill rule. Time per operation against the vertices of the lines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "vx2gr.h"

namespace {

constexpr double kMapX = 6600000.0;  // plan coordinates of a road on the map
constexpr double kMapY = 500000.0;

// The polygon below a wavy line of n vertices over x 0..60, down to y -500, the bottom edge hidden,
// as the section stages build it. phase: which wave.
GrPolygon* BelowPolygon(int n, double phase, double dx, double dy) {
  GrPolygon* p = YgPolygonCreate(0, 0, 0);
  YgPolygonAddP2d(p, nullptr, {dx, -500.0 + dy});
  for (int i = 0; i < n; ++i) {
    double x = 60.0 * i / (n - 1);
    double y = 2.0 * std::sin(0.3 * x + phase) + 0.4 * std::sin(1.7 * x + 2.0 * phase);
    YgPolygonAddP2d(p, nullptr, {x + dx, y + dy});
  }
  YgPolygonAddP2d(p, nullptr, {60.0 + dx, -500.0 + dy});
  boLiElmSetType(p, LiElmGetLast(p), kGrElmInvisible);
  return p;
}

// Arguments: vertices of each line, 0 at the origin or 1 at map coordinates.
void BM_SectionPolygonOverlay(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool map = state.range(1) != 0;
  GrPolygon* terrain = BelowPolygon(n, 0.0, map ? kMapX : 0.0, map ? kMapY : 0.0);
  GrPolygon* formation = BelowPolygon(n, 1.3, map ? kMapX : 0.0, map ? kMapY : 0.0);
  for (auto _ : state) {
    for (int op : {kGrClipIntersection, kGrClipDifference, kGrClipUnion}) {
      GrPolygon* r = pYgPolygonPolygonClipAndSortPartsForIslands(terrain, formation, op, kGrClipSortIslands);
      benchmark::DoNotOptimize(r);
      vYgPolygonDelete(r);
    }
  }
  vYgPolygonDelete(terrain);
  vYgPolygonDelete(formation);
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_SectionPolygonOverlay)->ArgsProduct({{10, 100, 1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// n strips between cross lines of 8 points each, joined one after the other into the first.
void BM_JoinStrips(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto crossLine = [](int k, int i) {
    double x = 10.0 * k, y = 3.0 * i - 10.5;
    return GeoPoint3d{x + kMapX, y + kMapY, 100.0 + 0.01 * k - 0.02 * std::fabs(y)};
  };
  for (auto _ : state) {
    state.PauseTiming();
    GrPolygon* strips[64];
    for (int k = 0; k < n; ++k) {
      GrPolygon* s = YgPolygonCreate(0, 0, 1);
      for (int i = 0; i < 8; ++i) LiLineAddP(s, nullptr, crossLine(k, i));
      for (int i = 7; i >= 0; --i) LiLineAddP(s, nullptr, crossLine(k + 1, i));
      vLiLineSetAsPolygon(s, 1);
      strips[k] = s;
    }
    state.ResumeTiming();
    for (int k = 1; k < n; ++k) benchmark::DoNotOptimize(boYgPolygonConnectPreserve3d(strips[0], strips[k]));
    state.PauseTiming();
    for (int k = 0; k < n; ++k) vYgPolygonDelete(strips[k]);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}
BENCHMARK(BM_JoinStrips)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// A polygon of one outer ring and n small rings inside it, read by each fill rule.
void BM_RegionArea(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  GrPolygon* p = YgPolygonCreate(0, 0, 0);
  for (const GeoPoint2d& q : {GeoPoint2d{0, 0}, GeoPoint2d{10.0 * n + 10, 0}, GeoPoint2d{10.0 * n + 10, 20},
                              GeoPoint2d{0, 20}})
    YgPolygonAddP2d(p, nullptr, q);
  for (int k = 0; k < n; ++k) {
    double x = 10.0 * k + 5;
    LiLineAddPInvisible(p, nullptr, {x, 5, 0});
    YgPolygonAddP2d(p, nullptr, {x, 15});
    YgPolygonAddP2d(p, nullptr, {x + 5, 15});
    YgPolygonAddP2d(p, nullptr, {x + 5, 5});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(dYgPolygonRegionArea(p, kGrFillEvenOdd));
    benchmark::DoNotOptimize(dYgPolygonRegionArea(p, kGrFillNonZero));
  }
  vYgPolygonDelete(p);
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RegionArea)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
