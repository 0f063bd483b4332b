// SPDX-License-Identifier: GPL-2.0-or-later
// The bounds of a sound element set: each element at and just past its bounds.
#include "formats/element_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/sat7_record.h"

namespace formats {
namespace {

using satdb::SatRecord;

// SAT-7, a sound low orbit in a year of 365 days, each case changing one element of it.
SatRecord Sound() { return testing_support::Sat7Record(); }

TEST(ElementBounds, TheSkimmingOrbitGoesRoundAbout17TimesADay) {
  // sqrt(mu / Re^3) in rev/day for WGS-72: 17.0436...
  EXPECT_NEAR(kSkimmingMeanMotion, 17.0436, 0.0001);
}

TEST(ElementBounds, TakesEachElementUpToItsBoundsAndNothingPast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double below360 = std::nextafter(360.0, 0.0), below1 = std::nextafter(1.0, 0.0);
  struct Case {
    double SatRecord::*field;
    double value;
    const char* fault;  // empty when sound
  } cases[] = {
      {&SatRecord::inclination, 0, ""},
      {&SatRecord::inclination, 180, ""},
      {&SatRecord::inclination, -1e-9, "the inclination -1e-09 is not from 0 to 180"},
      {&SatRecord::inclination, 180.0001, "the inclination 180.0001 is not from 0 to 180"},
      {&SatRecord::inclination, -1e300, "the inclination -1e+300 is not from 0 to 180"},
      {&SatRecord::inclination, nan, "the inclination nan is not from 0 to 180"},
      {&SatRecord::raan, 0, ""},
      {&SatRecord::raan, below360, ""},
      {&SatRecord::raan, 360, "the right ascension of the node 360 is not from 0 to below 360"},
      {&SatRecord::raan, 1e300,
       "the right ascension of the node 1e+300 is not from 0 to below 360"},
      {&SatRecord::raan, -0.5, "the right ascension of the node -0.5 is not from 0 to below 360"},
      {&SatRecord::argPerigee, below360, ""},
      {&SatRecord::argPerigee, 360, "the argument of perigee 360 is not from 0 to below 360"},
      {&SatRecord::argPerigee, -inf, "the argument of perigee -inf is not from 0 to below 360"},
      {&SatRecord::meanAnomaly, 0, ""},
      {&SatRecord::meanAnomaly, 360, "the mean anomaly 360 is not from 0 to below 360"},
      {&SatRecord::eccentricity, 0, ""},
      {&SatRecord::eccentricity, below1, ""},
      {&SatRecord::eccentricity, 1, "the eccentricity 1 is not from 0 to below 1"},
      {&SatRecord::eccentricity, -1e-300, "the eccentricity -1e-300 is not from 0 to below 1"},
      {&SatRecord::meanMotion, 0.05, ""},
      {&SatRecord::meanMotion, 16.5, ""},
      {&SatRecord::meanMotion, kSkimmingMeanMotion, ""},
      {&SatRecord::meanMotion, 17.05,
       "the mean motion 17.05 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {&SatRecord::meanMotion, 25,
       "the mean motion 25 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {&SatRecord::meanMotion, 0.0499,
       "the mean motion 0.0499 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {&SatRecord::meanMotion, 1e-300,
       "the mean motion 1e-300 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {&SatRecord::meanMotion, 0,
       "the mean motion 0 is not from 0.05 to 17.04 rev/day (a circular orbit at the "
       "Earth's surface)"},
      {&SatRecord::decayRate, 0.99999999, ""},
      {&SatRecord::decayRate, -0.99999999, ""},
      {&SatRecord::decayRate, 1,
       "the decay rate 1 is not above -1 and below 1 (what the two-line "
       "form holds)"},
      {&SatRecord::decayRate, -1e300,
       "the decay rate -1e+300 is not above -1 and below 1 (what "
       "the two-line form holds)"},
      {&SatRecord::epochDay, 1, ""},
      {&SatRecord::epochDay, 365.999, ""},
      {&SatRecord::epochDay, 366, "the epoch day 366 is not within its year"},
      {&SatRecord::epochDay, 0.5, "the epoch day 0.5 is not within its year"},
  };
  for (const Case& c : cases) {
    SatRecord r = Sound();
    r.*c.field = c.value;
    EXPECT_EQ(UnsoundElement(r), c.fault) << c.value;
  }
  SatRecord leap = Sound();
  leap.epochYear = 2020;
  leap.epochDay = 366.999;
  EXPECT_EQ(UnsoundElement(leap), "");
}

TEST(ElementBounds, TakesAnyBstarTheTwoLineFormHolds) {
  EXPECT_EQ(UnsoundBstar(0), "");
  EXPECT_EQ(UnsoundBstar(-0.99999e9), "");
  EXPECT_EQ(UnsoundBstar(0.12345e-9), "");
  EXPECT_EQ(UnsoundBstar(1e9),
            "BSTAR 1e+09 is not above -1e9 and below 1e9 (what the two-line form holds)");
  EXPECT_EQ(UnsoundBstar(-1e300),
            "BSTAR -1e+300 is not above -1e9 and below 1e9 (what the two-line form holds)");
}

}  // namespace
}  // namespace formats
