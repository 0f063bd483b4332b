// SPDX-License-Identifier: GPL-2.0-or-later
// The pass finder's window rules and the orbits it refuses; its accuracy is checked against
// the reference model in passes.py.
#include "orbit/pass_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "orbit/locator.h"
#include "orbit/record_elements.h"
#include "satdb/sat_database.h"

namespace orbit {
namespace {

constexpr double kStart = 2458139.5;  // 2018-01-21 00:00 UTC
constexpr double kMinute = 1.0 / 1440.0;

Sgp4Orbit OrbitOf(const std::string& name) {
  satdb::Database db;
  EXPECT_TRUE(satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", db));
  const std::vector<std::size_t> found = satdb::FindByName(db, name);
  EXPECT_FALSE(found.empty()) << name;
  const satdb::SatRecord record =
      found.empty() ? satdb::SatRecord{} : satdb::RecordAt(db, found[0]);
  Sgp4Orbit orbit;
  EXPECT_EQ(InitOrbit(ElementsOfRecord(record), orbit), OrbitStatus::ok);
  return orbit;
}

Observer Berlin() {
  double latitude = 0, longitude = 0;
  EXPECT_TRUE(ParseLocator("JO62QM", latitude, longitude));
  return MakeObserver(latitude, longitude);
}

PassReport Passes(const std::string& name, double start, double days, double least = 0) {
  Sgp4Orbit orbit = OrbitOf(name);
  return FindPasses(orbit, Berlin(), {start, days, least});
}

TEST(FindPasses, ListsWholePassesWhoseAosLiesInTheWindow) {
  PassReport all = Passes("ISS (ZARYA)", kStart, 2);
  ASSERT_EQ(all.status, OrbitStatus::ok);
  ASSERT_EQ(all.passes.size(), 12u);
  for (const Pass& pass : all.passes) {
    EXPECT_LT(pass.aos.julian, pass.highest.julian);
    EXPECT_LT(pass.highest.julian, pass.los.julian);
    EXPECT_NEAR(pass.aos.elevation, 0.0, 0.01);
    EXPECT_NEAR(pass.los.elevation, 0.0, 0.01);
  }
  const Pass& first = all.passes[0];

  EXPECT_FALSE(first.inProgress);

  // Started within the first pass, before its highest point: that pass comes first, from
  // the start, with the same highest point and LOS; the second pass follows.
  const double within = first.aos.julian + 0.3 * (first.highest.julian - first.aos.julian);
  PassReport during = Passes("ISS (ZARYA)", within, 2);
  ASSERT_GE(during.passes.size(), 2u);
  EXPECT_TRUE(during.passes[0].inProgress);
  EXPECT_DOUBLE_EQ(during.passes[0].aos.julian, within);
  EXPECT_GT(during.passes[0].aos.elevation, 0.0);
  EXPECT_NEAR(during.passes[0].highest.julian, first.highest.julian, 0.2 / 86400);
  EXPECT_NEAR(during.passes[0].highest.elevation, first.highest.elevation, 0.01);
  EXPECT_NEAR(during.passes[0].los.julian, first.los.julian, 0.2 / 86400);
  EXPECT_FALSE(during.passes[1].inProgress);
  EXPECT_NEAR(during.passes[1].aos.julian, all.passes[1].aos.julian, 1e-6);
  // After its highest point the pass in progress peaks at the start.
  PassReport sinking = Passes("ISS (ZARYA)", first.highest.julian + kMinute, 2);
  ASSERT_FALSE(sinking.passes.empty());
  EXPECT_TRUE(sinking.passes[0].inProgress);
  EXPECT_NEAR(sinking.passes[0].highest.julian, sinking.passes[0].aos.julian, 1e-9);

  // A window that ends a minute after the first AOS still gives that pass whole.
  PassReport shortWindow = Passes("ISS (ZARYA)", kStart, first.aos.julian - kStart + kMinute);
  ASSERT_EQ(shortWindow.passes.size(), 1u);
  EXPECT_NEAR(shortWindow.passes[0].los.julian, first.los.julian, 1e-6);
  EXPECT_TRUE(shortWindow.passes[0].losFound);
}

TEST(FindPasses, LeastElevationDropsLowPasses) {
  PassReport all = Passes("ISS (ZARYA)", kStart, 2);
  PassReport high = Passes("ISS (ZARYA)", kStart, 2, 10);
  ASSERT_EQ(high.status, OrbitStatus::ok);
  std::size_t next = 0;
  for (const Pass& pass : all.passes) {
    if (pass.highest.elevation <= 10.0) continue;
    ASSERT_LT(next, high.passes.size());
    const Pass& above = high.passes[next++];
    EXPECT_NEAR(above.aos.elevation, 10.0, 0.01);
    EXPECT_GT(above.aos.julian, pass.aos.julian);
    EXPECT_LT(above.los.julian, pass.los.julian);
    EXPECT_NEAR(above.highest.elevation, pass.highest.elevation, 0.01);
  }
  EXPECT_EQ(next, high.passes.size());
  EXPECT_LT(high.passes.size(), all.passes.size());
}

TEST(FindPasses, GeostationarySatelliteIsAlwaysInView) {
  PassReport report = Passes("METEOSAT-10 (MSG-", kStart, 7);
  ASSERT_EQ(report.status, OrbitStatus::ok);
  EXPECT_TRUE(report.alwaysAbove);
  EXPECT_TRUE(report.passes.empty());
  EXPECT_NEAR(report.atStart.azimuth, 195.9, 0.1);
  EXPECT_NEAR(report.atStart.elevation, 29.8, 0.1);
  // Above 40 degrees it never rises: no passes, and not always in view.
  PassReport above40 = Passes("METEOSAT-10 (MSG-", kStart, 7, 40);
  EXPECT_FALSE(above40.alwaysAbove);
  EXPECT_TRUE(above40.passes.empty());
}

TEST(FindPasses, UpForTheWholeWindowButSettingLaterIsAPass) {
  // INTEGRAL (a 64-hour orbit) is up over JO62QM from 2018-01-22 06:00 until 2018-01-24: a
  // one-day window holds no LOS, yet the satellite sets, so it is not always in view.
  const double start = 2458140.75;
  PassReport report = Passes("INTEGRAL", start, 1);
  ASSERT_EQ(report.status, OrbitStatus::ok);
  EXPECT_FALSE(report.alwaysAbove);
  ASSERT_EQ(report.passes.size(), 1u);
  const Pass& pass = report.passes[0];
  EXPECT_TRUE(pass.inProgress);
  EXPECT_TRUE(pass.losFound);
  EXPECT_DOUBLE_EQ(pass.aos.julian, start);
  EXPECT_GE(pass.los.julian, 2458142.5);  // 2018-01-24 00:00
  EXPECT_LT(pass.los.julian, 2458143.5);
  EXPECT_NEAR(pass.los.elevation, 0.0, 0.01);
  EXPECT_GE(pass.highest.elevation, pass.aos.elevation);
  // The next pass rises after that LOS.
  PassReport week = Passes("INTEGRAL", start, 4);
  ASSERT_EQ(week.passes.size(), 2u);
  EXPECT_GT(week.passes[1].aos.julian, pass.los.julian);
}

TEST(FindPasses, RangeAtTheHighestPoint) {
  // The ISS at 48.8 degrees, 400-odd km up: some 540 km away; at its lowest passes far more.
  PassReport all = Passes("ISS (ZARYA)", kStart, 2);
  for (const Pass& pass : all.passes) {
    EXPECT_GT(pass.highest.rangeKm, 390.0);
    EXPECT_LT(pass.highest.rangeKm, 2400.0);
    EXPECT_LT(pass.highest.rangeKm, pass.aos.rangeKm);
    EXPECT_LT(pass.highest.rangeKm, pass.los.rangeKm);
  }
}

// A search takes no more looks than its window allows, counted before each is taken: with
// as many as it needs it finds what an unbounded one finds; with one fewer it stops and finds
// nothing. A deep-space orbit's look counts two.
TEST(FindPasses, TakesAtMostTheLooksItsWindowAllows) {
  const Observer berlin = Berlin();
  struct Case {
    const char* name;
    std::uint64_t lookCost;
  } cases[] = {{"ISS (ZARYA)", 1}, {"METEOSAT-10 (MSG-", kDeepSpaceLook}, {"MOLNIYA 1-36", 2}};
  for (const auto& [name, lookCost] : cases) {
    Sgp4Orbit orbit = OrbitOf(name);
    EXPECT_EQ(LookCost(orbit), lookCost) << name;
    const PassReport unbounded = FindPasses(orbit, berlin, {kStart, 1, 0});
    ASSERT_EQ(unbounded.status, OrbitStatus::ok) << name;
    EXPECT_FALSE(unbounded.outOfLooks) << name;
    EXPECT_EQ(unbounded.looks % LookCost(orbit), 0u) << name;
    PassWindow window = {kStart, 1, 0, unbounded.looks};
    const PassReport enough = FindPasses(orbit, berlin, window);
    EXPECT_FALSE(enough.outOfLooks) << name;
    EXPECT_EQ(enough.looks, unbounded.looks) << name;
    EXPECT_EQ(enough.passes.size(), unbounded.passes.size()) << name;
    EXPECT_EQ(enough.alwaysAbove, unbounded.alwaysAbove) << name;
    for (std::uint64_t allowed : {unbounded.looks - 1, std::uint64_t{1}, std::uint64_t{0}}) {
      window.looksAllowed = allowed;
      const PassReport cut = FindPasses(orbit, berlin, window);
      EXPECT_TRUE(cut.outOfLooks) << name << " " << allowed;
      EXPECT_LE(cut.looks, allowed) << name;
      EXPECT_TRUE(cut.passes.empty()) << name;
      EXPECT_FALSE(cut.alwaysAbove) << name;
    }
  }
}

// A pass as a finder over the reference model's positions sees it (make_pass_fixtures.py).
struct ReferencePass {
  const char* name;
  const char* locator;
  double start, days;
  double aos, los;
  double highestJulian, azimuth, elevation, rangeKm;
};

constexpr ReferencePass kPeakPasses[] = {
#include "data/peak_passes.inc"
};

TEST(FindPasses, TheHighestPointIsTheHighestOfEveryPeak) {
  // Of CLUSTER II-FM5's two peaks over KQ30LB, at 35.97 degrees (12:18:52, 206, 80,099 km)
  // and eleven hours later at 35.98, the second is the highest point; high orbits that peak
  // twice on one pass likewise.
  for (const ReferencePass& reference : kPeakPasses) {
    const std::string where = std::string(reference.name) + " over " + reference.locator;
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(ParseLocator(reference.locator, latitude, longitude)) << where;
    Sgp4Orbit orbit = OrbitOf(reference.name);
    const PassReport report =
        FindPasses(orbit, MakeObserver(latitude, longitude), {reference.start, reference.days, 0});
    const Pass* found = nullptr;
    for (const Pass& pass : report.passes) {
      if (std::fabs(pass.aos.julian - reference.aos) < 2.0 / 86400) found = &pass;
    }
    ASSERT_NE(found, nullptr) << where << ": no pass at " << reference.aos;
    EXPECT_NEAR(found->los.julian, reference.los, 2.0 / 86400) << where;
    EXPECT_NEAR(found->highest.julian, reference.highestJulian, 2.0 / 86400) << where;
    EXPECT_NEAR(found->highest.azimuth, reference.azimuth, 0.1) << where;
    EXPECT_NEAR(found->highest.elevation, reference.elevation, 0.001) << where;
    EXPECT_NEAR(found->highest.rangeKm, reference.rangeKm, 2.0) << where;
  }
}

TEST(FindPasses, FarSatellitesAreNeverMarkedVisible) {
  // Over an evening of JO62QM AO-85 is seen from 1,300 km, the GPS satellites 20,000 km away
  // and more never, though sunlit in a dark sky; the mark's agreement with python3-ephem is
  // visibility.py's.
  const double evening = 2458140.25;  // 2018-01-21 18:00 UTC
  bool seen = false;
  for (const Pass& pass : Passes("AO-85", evening, 0.25).passes) seen = seen || pass.visible;
  EXPECT_TRUE(seen);
  for (const char* name : {"GPS BIIF-1  (PRN", "GPS BIIRM-5 (PRN", "COSMOS 2514 (751)", "POLAR"}) {
    const PassReport report = Passes(name, evening, 1);
    ASSERT_FALSE(report.passes.empty()) << name;
    for (const Pass& pass : report.passes) {
      EXPECT_GT(pass.highest.rangeKm, kEyeRangeKm) << name;
      EXPECT_FALSE(pass.visible) << name << " at " << pass.aos.julian;
    }
  }
}

TEST(WithinReachOfEpoch, ThirtyDaysEitherSideOfTheEpoch) {
  // The reach that every pass request and its refusal lines go by, to the second.
  const double epoch = 2458138.5 + 0.906;  // ISS (ZARYA)'s, 2018-01-20 21:44 UTC
  const double second = 1.0 / 86400;
  struct Case {
    double days;
    bool within;
  } cases[] = {
      {0, true},    {30, true},    {-30, true},    {30 + second, false}, {-30 - second, false},
      {29.5, true}, {30.5, false}, {-30.5, false}, {31, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(WithinReachOfEpoch(epoch, epoch + c.days), c.within) << c.days;
  }
}

// Added satellite by satellite, the timetable keeps the earliest passes of all in order of
// AOS, however few rows it may hold, and counts the rest.
TEST(AddToTimetable, KeepsTheEarliestPassesInOrderOfAos) {
  const char* names[] = {"ISS (ZARYA)", "AO-85", "INTEGRAL", "METEOSAT-10 (MSG-"};
  std::vector<PassReport> reports;
  std::vector<std::pair<double, std::size_t>> all;  // every pass's AOS and satellite
  for (std::size_t k = 0; k < 4; ++k) {
    reports.push_back(Passes(names[k], 2458140.75, 0.5));
    for (const Pass& pass : reports.back().passes) all.push_back({pass.aos.julian, k});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_GE(all.size(), 6u);
  for (std::size_t most : {std::size_t{1}, std::size_t{5}, all.size(), all.size() + 3}) {
    Timetable table;
    table.most = most;
    for (std::size_t k = 0; k < reports.size(); ++k) {
      for (const Pass& pass : reports[k].passes) AddToTimetable(table, k, pass);
    }
    const std::size_t kept = std::min(most, all.size());
    ASSERT_EQ(table.rows.size(), kept) << most;
    EXPECT_EQ(table.later, all.size() - kept) << most;
    for (std::size_t k = 0; k < kept; ++k) {
      EXPECT_EQ(table.rows[k].pass.aos.julian, all[k].first) << most << " " << k;
      EXPECT_EQ(table.rows[k].satellite, all[k].second) << most << " " << k;
    }
  }
  // Passes at the same AOS stay in the order they were added.
  Timetable table;
  table.most = 3;
  const Pass pass = reports[all[0].second].passes.front();
  for (std::size_t k = 0; k < 4; ++k) AddToTimetable(table, k, pass);
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[2].satellite, 2u);
  EXPECT_EQ(table.later, 1u);
}

TEST(InitOrbit, RefusesElementsTheModelCannotUse) {
  struct Case {
    double meanMotion, eccentricity, inclination;
    OrbitStatus status;
  } cases[] = {
      {15.5, 1.2, 51.6, OrbitStatus::meanElements},
      {15.5, -0.1, 51.6, OrbitStatus::meanElements},
      {0.0, 0.001, 51.6, OrbitStatus::meanMotion},
      {-15.5, 0.001, 51.6, OrbitStatus::meanMotion},
      {16.0, 0.05, 51.6, OrbitStatus::decayed},  // perigee 60 km below the surface
      {15.5, 0.001, std::numeric_limits<double>::quiet_NaN(), OrbitStatus::notFinite},
  };
  for (const Case& c : cases) {
    MeanElements elements;
    elements.epochJulian = kStart;
    elements.meanMotion = c.meanMotion;
    elements.eccentricity = c.eccentricity;
    elements.inclination = c.inclination;
    Sgp4Orbit orbit;
    EXPECT_EQ(InitOrbit(elements, orbit), c.status) << c.meanMotion << " " << c.eccentricity;
  }
}

}  // namespace
}  // namespace orbit
