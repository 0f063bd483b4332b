// SPDX-License-Identifier: GPL-2.0-or-later
// Timing of a 7-day pass prediction from the real 2018 database: the ISS (low, many passes),
// a geostationary satellite (always in view) and a Molniya (deep space, 12-hour resonance);
// and of the timetable ('!*'): every satellite's passes over 12 hours, merged by AOS.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orbit/locator.h"
#include "orbit/pass_finder.h"
#include "orbit/record_elements.h"
#include "satdb/sat_database.h"

namespace {

constexpr double kStart = 2458139.5;  // 2018-01-21 00:00 UTC

orbit::Sgp4Orbit OrbitOf(const std::string& name) {
  satdb::Database database;
  satdb::SatRecord record;
  if (satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", database)) {
    const std::vector<std::size_t> found = satdb::FindByName(database, name);
    if (!found.empty()) record = satdb::RecordAt(database, found[0]);
  }
  orbit::Sgp4Orbit model;
  if (orbit::InitOrbit(orbit::ElementsOfRecord(record), model) != orbit::OrbitStatus::ok) {
    model = orbit::Sgp4Orbit{};
  }
  return model;
}

void SevenDays(benchmark::State& state, const std::string& name) {
  orbit::Sgp4Orbit model = OrbitOf(name);
  double latitude = 0, longitude = 0;
  if (!orbit::ParseLocator("JO62QM", latitude, longitude)) return;
  const orbit::Observer observer = orbit::MakeObserver(latitude, longitude);
  std::size_t passes = 0;
  for (auto _ : state) {
    orbit::PassReport report = orbit::FindPasses(model, observer, {kStart, 7.0, 0.0});
    passes = report.passes.size();
    benchmark::DoNotOptimize(report);
  }
  state.counters["passes"] = static_cast<double>(passes);
}

void BM_PassesIss(benchmark::State& state) { SevenDays(state, "ISS (ZARYA)"); }
void BM_PassesGeostationary(benchmark::State& state) { SevenDays(state, "METEOSAT-10 (MSG-"); }
void BM_PassesMolniya(benchmark::State& state) { SevenDays(state, "MOLNIYA 1-36"); }
// The elements of every record of the real database.
std::vector<orbit::MeanElements> AllElements() {
  std::vector<orbit::MeanElements> orbits;
  satdb::Database database;
  if (!satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", database)) {
    return orbits;
  }
  for (std::size_t k = 0; k < satdb::SearchableCount(database); ++k) {
    orbits.push_back(orbit::ElementsOfRecord(satdb::RecordAt(database, k)));
  }
  return orbits;
}

// 2018-01-21 18:00 for 12 hours over JO62QM, each orbit set up in each iteration as a run
// sets it up; one that cannot be is left out.
void BM_Timetable(benchmark::State& state) {
  const std::vector<orbit::MeanElements> orbits = AllElements();
  double latitude = 0, longitude = 0;
  if (!orbit::ParseLocator("JO62QM", latitude, longitude)) return;
  const orbit::Observer observer = orbit::MakeObserver(latitude, longitude);
  std::size_t rows = 0;
  for (auto _ : state) {
    orbit::Timetable table;
    table.most = 40;
    for (std::size_t k = 0; k < orbits.size(); ++k) {
      orbit::Sgp4Orbit model;
      if (orbit::InitOrbit(orbits[k], model) != orbit::OrbitStatus::ok) continue;
      const orbit::PassReport report =
          orbit::FindPasses(model, observer, {kStart + 0.75, 0.5, 0.0});
      for (const orbit::Pass& pass : report.passes) orbit::AddToTimetable(table, k, pass);
    }
    rows = table.rows.size() + table.later;
    benchmark::DoNotOptimize(table);
  }
  state.counters["satellites"] = static_cast<double>(orbits.size());
  state.counters["passes"] = static_cast<double>(rows);
}

BENCHMARK(BM_PassesIss)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassesGeostationary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassesMolniya)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Timetable)->Unit(benchmark::kMillisecond);

}  // namespace
