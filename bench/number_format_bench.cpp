// SPDX-License-Identifier: GPL-2.0-or-later
// Timing of the fixed-width number texts that every element line is built from.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "common/number_format.h"

namespace {

struct FixedCase {
  double value;
  std::uint8_t width;
  std::uint8_t decimals;
};

// The shapes of the element formats: an angle, the mean motion, the epoch, the decay rate.
constexpr std::array<FixedCase, 4> kFixedCases = {{
    {98.7126, 9, 4},
    {14.19549727, 12, 8},
    {18020.90595486, 15, 8},
    {-0.00000036, 11, 8},
}};

void BM_FixedReal(benchmark::State& state) {
  const FixedCase& c = kFixedCases[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    benchmark::DoNotOptimize(common::FixedReal(c.value, c.width, c.decimals));
  }
}
BENCHMARK(BM_FixedReal)->DenseRange(0, 3)->ArgName("shape");

// Values no record holds, at the ends of the range: DBL_MAX (cut at 255 characters), the
// smallest subnormal.
constexpr std::array<FixedCase, 2> kExtremeCases = {{
    {1.7976931348623157e308, 0, 8},
    {4.9406564584124654e-324, 11, 8},
}};

void BM_FixedRealExtreme(benchmark::State& state) {
  const FixedCase& c = kExtremeCases[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    benchmark::DoNotOptimize(common::FixedReal(c.value, c.width, c.decimals));
  }
}
BENCHMARK(BM_FixedRealExtreme)->DenseRange(0, 1)->ArgName("value");

void BM_DegMinSec(benchmark::State& state) {
  double degrees = 321.4710;
  for (auto _ : state) {
    benchmark::DoNotOptimize(common::DegMinSec(degrees));
  }
}
BENCHMARK(BM_DegMinSec);

void BM_PaddedInt(benchmark::State& state) {
  std::int32_t value = 43013;
  for (auto _ : state) {
    benchmark::DoNotOptimize(common::PaddedInt(value, 7));
  }
}
BENCHMARK(BM_PaddedInt);

}  // namespace
