// SPDX-License-Identifier: GPL-2.0-or-later
// Where a satellite stands in an observer's sky: TEME to Earth-fixed, then local angles.
#include "orbit/earth_frame.h"

#include <cmath>

#include "orbit/units.h"

namespace orbit {
namespace {

// Turns a satellite's TEME state into azimuth, elevation, elevation rate and range for one
// observer. MakeObserver works out the observer's sines, cosines and position once; LookFrom then
// rotates the state by sidereal time, subtracts that position and projects the difference on east,
// north and up. Lengths are in km and velocities in km/s throughout, while angles are radians only
// inside the calculations.
constexpr double kWgs84Radius = 6378.137;  // km
constexpr double kWgs84Flattening = 1.0 / 298.257223563;
constexpr double kEarthRotation = 7.292115e-5;  // rad/s, the frame's turn in TEME

}  // namespace

Observer MakeObserver(double latitude, double longitude) {
  Observer o;
  o.latitude = latitude;
  o.longitude = longitude;
  o.sinLat = std::sin(latitude * kDegree);
  o.cosLat = std::cos(latitude * kDegree);
  o.sinLon = std::sin(longitude * kDegree);
  o.cosLon = std::cos(longitude * kDegree);
  const double e2 = kWgs84Flattening * (2.0 - kWgs84Flattening);
  // The radius of curvature across the meridian: 6378.137 km at the equator, about 6399.6 km at a
  // pole, where the factor 1 - e2 in z brings the height down to about 6356.8 km.
  const double n = kWgs84Radius / std::sqrt(1.0 - e2 * o.sinLat * o.sinLat);
  o.position[0] = n * o.cosLat * o.cosLon;
  o.position[1] = n * o.cosLat * o.sinLon;
  o.position[2] = n * (1.0 - e2) * o.sinLat;
  return o;
}

void ToEarthFixed(double c, double s, const double teme[3], double ecef[3]) {
  ecef[0] = c * teme[0] + s * teme[1];
  ecef[1] = -s * teme[0] + c * teme[1];
  ecef[2] = teme[2];
}

double UpOf(const Observer& o, const double ecef[3]) {
  return o.cosLat * o.cosLon * ecef[0] + o.cosLat * o.sinLon * ecef[1] + o.sinLat * ecef[2];
}

LookAngles LookFrom(const Observer& o, const TemeState& state, double julian) {
  const double gmst = GreenwichSiderealTime(julian);
  const double c = std::cos(gmst), s = std::sin(gmst);
  const double* r = state.position;
  const double* v = state.velocity;
  // Earth-fixed position relative to the observer, and velocity in the turning frame.
  double ecef[3];
  ToEarthFixed(c, s, r, ecef);
  const double d[3] = {ecef[0] - o.position[0], ecef[1] - o.position[1], ecef[2] - o.position[2]};
  // The turning frame takes the Earth's rotation off the velocity. That term needs the position
  // from the Earth's centre, hence ecef and not d.
  const double w[3] = {c * v[0] + s * v[1] + kEarthRotation * ecef[1],
                       -s * v[0] + c * v[1] - kEarthRotation * ecef[0], v[2]};
  auto east = [&](const double* x) { return -o.sinLon * x[0] + o.cosLon * x[1]; };
  auto north = [&](const double* x) {
    return -o.sinLat * o.cosLon * x[0] - o.sinLat * o.sinLon * x[1] + o.cosLat * x[2];
  };
  const double e = east(d), n = north(d), u = UpOf(o, d);
  const double range = std::sqrt(e * e + n * n + u * u);
  const double horizontal = std::sqrt(e * e + n * n);
  LookAngles look;
  look.rangeKm = range;
  look.elevation = std::atan2(u, horizontal) / kDegree;
  double azimuth = std::atan2(e, n) / kDegree;
  // atan2 gives -180 to 180 degrees, so due west comes as -90 and becomes 270.
  look.azimuth = azimuth < 0.0 ? azimuth + 360.0 : azimuth;
  const double rangeRate = (e * east(w) + n * north(w) + u * UpOf(o, w)) / range;
  const double speed = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  // d(el)/dt = (u' rho - u rho') / (rho * horizontal), per second, then per minute in degrees.
  if (horizontal > 0.0) {
    // Straight overhead horizontal is 0 and the quotient has no value; the rate then keeps its
    // default 0.
    look.elevationRate =
        (UpOf(o, w) * range - u * rangeRate) / (range * horizontal) * 60.0 / kDegree;
  }
  // 2000 km at 7 km/s gives about 4.8 minutes; without relative motion a huge time replaces the
  // division by zero.
  look.rangeOverSpeed = speed > 0.0 ? range / speed / 60.0 : 1e9;
  return look;
}

}  // namespace orbit
