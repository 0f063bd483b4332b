// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun's direction, its elevation for an observer and the Earth's cylindrical shadow; the
// visible mark of whole passes is checked against python3-ephem in visibility.py.
#include "orbit/sun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orbit {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double Declination(double julian) { return std::asin(SunAt(julian).unit[2]) / kDegree; }

TEST(SunAt, DeclinationThroughTheYear) {
  // 2018's March equinox (03-20 16:15 UTC) and June solstice (06-21 10:07 UTC).
  EXPECT_NEAR(Declination(2458198.1771), 0.0, 0.01);
  EXPECT_NEAR(Declination(2458290.9215), 23.435, 0.01);
  const SunDirection sun = SunAt(2458139.5);
  EXPECT_NEAR(std::hypot(std::hypot(sun.unit[0], sun.unit[1]), sun.unit[2]), 1.0, 1e-12);
}

TEST(SunElevation, NoonAndMidnightOnTheEquinox) {
  // On the equinox the Sun culminates at 90 degrees less the latitude, and stands as far
  // below the horizon twelve hours later. Greenwich noon falls near 12:07 UTC that day.
  const Observer greenwich = MakeObserver(51.48, 0.0);
  const double noon = 2458198.0 + 7.4 / 1440.0;
  EXPECT_NEAR(SunElevation(greenwich, SunAt(noon), noon), 90.0 - 51.48, 0.3);
  EXPECT_NEAR(SunElevation(greenwich, SunAt(noon + 0.5), noon + 0.5), -(90.0 - 51.48), 0.3);
}

TEST(IsSunlit, TheShadowIsACylinderOfTheEarthsRadius) {
  SunDirection sun;  // towards +x
  struct Case {
    double x, y, z;
    bool sunlit;
  } cases[] = {
      {7000, 0, 0, true},        // between the Earth and the Sun
      {-7000, 0, 0, false},      // right behind the Earth
      {-42000, 6000, 0, false},  // far behind, inside the radius
      {-7000, 6400, 0, true},    // behind, but outside the cylinder
      {0, 0, 6379, true},        // at the terminator
      {-1, 0, 6378, false},
  };
  for (const Case& c : cases) {
    const double position[3] = {c.x, c.y, c.z};
    EXPECT_EQ(IsSunlit(position, sun), c.sunlit) << c.x << " " << c.y << " " << c.z;
  }
}

}  // namespace
}  // namespace orbit
