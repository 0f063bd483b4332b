// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun's direction (the Astronomical Almanac's low-precision formula) and the Earth's
// cylindrical shadow.
#include "orbit/sun.h"

#include <algorithm>
#include <cmath>

#include "orbit/units.h"
#include "orbit/wgs72.h"

namespace orbit {
namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kShadowRadius = kEarthRadiusKm;  // km, the Earth's equatorial radius (WGS-72)

}  // namespace

SunDirection SunAt(double julian) {
  const double n = julian - kJ2000;  // days from J2000.0
  const double meanLongitude = 280.460 + 0.9856474 * n;
  const double g = (357.528 + 0.9856003 * n) * kDegree;  // mean anomaly
  const double lambda = (meanLongitude + 1.915 * std::sin(g) + 0.020 * std::sin(2.0 * g)) * kDegree;
  const double epsilon = (23.439 - 0.0000004 * n) * kDegree;  // obliquity of the ecliptic
  SunDirection sun;
  sun.unit[0] = std::cos(lambda);
  sun.unit[1] = std::cos(epsilon) * std::sin(lambda);
  sun.unit[2] = std::sin(epsilon) * std::sin(lambda);
  return sun;
}

double SunElevation(const Observer& o, const SunDirection& sun, double julian) {
  const double gmst = GreenwichSiderealTime(julian);
  const double c = std::cos(gmst), s = std::sin(gmst);
  double ecef[3];
  ToEarthFixed(c, s, sun.unit, ecef);
  return std::asin(std::clamp(UpOf(o, ecef), -1.0, 1.0)) / kDegree;
}

bool IsSunlit(const double position[3], const SunDirection& sun) {
  const double* u = sun.unit;
  const double along = position[0] * u[0] + position[1] * u[1] + position[2] * u[2];
  if (along >= 0.0) return true;  // on the Sun's side of the Earth
  const double off[3] = {position[0] - along * u[0], position[1] - along * u[1],
                         position[2] - along * u[2]};
  return off[0] * off[0] + off[1] * off[1] + off[2] * off[2] > kShadowRadius * kShadowRadius;
}

}  // namespace orbit
