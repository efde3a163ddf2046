// Number reading and printing against the C library on the same numbers: the readers and writers of
// the road file and the exchange format call these for every number they meet.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/str.h"

namespace {

// Both sides of each comparison step through this many inputs in turn, so a run covers a mix of
// lengths and signs instead of one repeated number.
constexpr int kCount = 4096;

// Integers as the files hold them: up to 9 digits, some negative.
const std::vector<std::string>& IntTexts() {
  // Built once, on the first call. The benchmarks make that call before their timed loop, so
  // making the texts is not measured.
  static const std::vector<std::string> texts = [] {
    std::mt19937 rng(1);
    std::vector<std::string> out;
    for (int i = 0; i < kCount; ++i) {
      const int digits = 1 + static_cast<int>(rng() % 9);
      // The second modulo sets the upper limit by digit count: with digits 3 the value is 0 to
      // 999, so shorter numbers occur as well.
      int v = static_cast<int>(rng() % 1000000000) % static_cast<int>(std::pow(10, digits));
      if (rng() % 4 == 0) v = -v;
      out.push_back(std::to_string(v));
    }
    return out;
  }();
  return texts;
}

// Coordinates, chainages and heights: up to 7 integer digits and 0 to 4 decimals.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(2);
    std::vector<double> out;
    for (int i = 0; i < kCount; ++i) {
      const double scale = std::pow(10.0, static_cast<double>(rng() % 5));
      double v = static_cast<double>(rng() % 70000000000ULL) / 10000.0;
      // Cuts the value to the decimals that scale stands for: 1234.5678 with scale 100 becomes
      // 123456 and then 1234.56.
      v = static_cast<double>(static_cast<long long>(v * scale)) / scale;
      out.push_back(rng() % 5 == 0 ? -v : v);
    }
    return out;
  }();
  return values;
}

const std::vector<std::string>& DoubleTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    char buf[64];
    for (double v : Values()) {
      // The texts come from Values(), so the reading benchmarks parse the same numbers that the
      // printing ones write.
      sStrDoubleToText(buf, sizeof buf, v, 4, nullptr);
      out.push_back(buf);
    }
    return out;
  }();
  return texts;
}

void BM_iStrToInt(benchmark::State& state) {
  const auto& texts = IntTexts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(iStrToInt(texts[i].c_str(), nullptr));
    // The index step is part of the timed loop in both the reader and its C library counterpart,
    // so it adds the same cost to each.
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_iStrToInt);

void BM_strtol(benchmark::State& state) {
  const auto& texts = IntTexts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtol(texts[i].c_str(), nullptr, 10));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_strtol);

void BM_dStrToDouble(benchmark::State& state) {
  const auto& texts = DoubleTexts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dStrToDouble(texts[i].c_str(), nullptr));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_dStrToDouble);

void BM_strtod(benchmark::State& state) {
  const auto& texts = DoubleTexts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtod(texts[i].c_str(), nullptr));
    i = (i + 1) % texts.size();
  }
}
BENCHMARK(BM_strtod);

void BM_sStrDoubleToText(benchmark::State& state) {
  const auto& values = Values();
  const int decimals = static_cast<int>(state.range(0));
  char buf[64];
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sStrDoubleToText(buf, sizeof buf, values[i], decimals, nullptr));
    // Makes the compiler carry out the writes into buf, which nothing here reads.
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
}
// The argument is the number of decimals; BM_snprintf runs with the same two, so the results pair
// up.
BENCHMARK(BM_sStrDoubleToText)->Arg(3)->Arg(8);

void BM_snprintf(benchmark::State& state) {
  const auto& values = Values();
  const int decimals = static_cast<int>(state.range(0));
  char buf[64];
  size_t i = 0;
  for (auto _ : state) {
    // The precision comes from the argument list, so decimals controls this call as it does
    // sStrDoubleToText.
    benchmark::DoNotOptimize(std::snprintf(buf, sizeof buf, "%.*f", decimals, values[i]));
    benchmark::ClobberMemory();
    i = (i + 1) % values.size();
  }
}
BENCHMARK(BM_snprintf)->Arg(3)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
