// SPDX-License-Identifier: GPL-2.0-or-later
// Timing of the epoch texts of the satellite list.
#include <benchmark/benchmark.h>

#include "satdb/epoch_calendar.h"
#include "satdb/sat_record.h"

namespace {

void BM_FormatEpoch(benchmark::State& state) {
  satdb::SatRecord record;
  record.name = "JPSS-1";
  record.epochYear = static_cast<std::uint16_t>(state.range(0));
  record.epochDay = 20.90595486;
  for (auto _ : state) {
    benchmark::DoNotOptimize(satdb::FormatEpoch(record));
  }
}
// Years as the updater stores them (two digits), a recent year, and one far from the rest.
BENCHMARK(BM_FormatEpoch)->Arg(18)->Arg(2018)->Arg(9999)->ArgName("year");

void BM_DateOfDayNumber(benchmark::State& state) {
  std::int32_t dayNumber = satdb::DayNumber(20, 1, static_cast<std::uint16_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(satdb::DateOfDayNumber(dayNumber));
  }
}
BENCHMARK(BM_DateOfDayNumber)->Arg(1918)->Arg(2018)->Arg(9999)->ArgName("year");

}  // namespace
