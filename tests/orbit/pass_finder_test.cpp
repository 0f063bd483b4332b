// SPDX-License-Identifier: GPL-2.0-or-later
// The pass finder's window rules and the orbits it refuses; its accuracy is checked against
// the reference model in passes.py.
#include "orbit/pass_finder.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "orbit/locator.h"
#include "orbit/record_elements.h"
#include "satdb/sat_database.h"

namespace orbit {
namespace {

constexpr double kStart = 2458139.5;  // 2018-01-21 00:00 UTC
constexpr double kMinute = 1.0 / 1440.0;

Sgp4Orbit OrbitOf(const std::string& name) {
  satdb::SatDatabase db;
  EXPECT_TRUE(satdb::OpenDatabase(db, KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT"));
  satdb::SatRecord record;
  satdb::FindByName(db, name, record);
  EXPECT_EQ(record.name, name);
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

  // Started within the first pass: it is not listed; the second pass comes first.
  PassReport during = Passes("ISS (ZARYA)", first.highest.julian, 2);
  ASSERT_FALSE(during.passes.empty());
  EXPECT_NEAR(during.passes[0].aos.julian, all.passes[1].aos.julian, 1e-6);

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

TEST(InitOrbit, RefusesElementsTheModelCannotUse) {
  struct Case {
    double meanMotion, eccentricity, inclination;
    OrbitStatus status;
  } cases[] = {
      {15.5, 1.2, 51.6, OrbitStatus::eccentricityOutOfRange},
      {15.5, -0.1, 51.6, OrbitStatus::eccentricityOutOfRange},
      {0.0, 0.001, 51.6, OrbitStatus::meanMotionNotPositive},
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
