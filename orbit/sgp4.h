// SPDX-License-Identifier: GPL-2.0-or-later
// SGP4 orbit propagation from mean elements, with SDP4 for periods of 225 minutes or more.
//
// The model of Spacetrack Report #3 as revised by Vallado, Crawford, Hujsak and Kelso (2006),
// in its improved mode of operation (Greenwich sidereal time at epoch by IAU 1982, the
// Lyddane choice on the perturbed inclination), with the WGS-72 constants:
//
//   mu 398600.8 km3/s2   Earth radius 6378.135 km   J2 0.001082616
//   J3 -0.00000253881    J4 -0.00000165597
//
// Positions and velocities come out in the true-equator, mean-equinox frame (TEME) of date.
#pragma once

#include "orbit/deep_space.h"
#include "orbit/wgs72.h"

namespace orbit {

// Mean elements as an element set gives them.
struct MeanElements {
  double epochJulian = 0;  // Julian date of the epoch, UTC
  double meanMotion = 0;   // revolutions per day (Kozai mean motion)
  double eccentricity = 0;
  double inclination = 0;  // degrees
  double raan = 0;         // right ascension of the ascending node, degrees
  double argPerigee = 0;   // degrees
  double meanAnomaly = 0;  // degrees
  double bstar = 0;        // drag term, per Earth radius
};

enum class OrbitStatus {
  ok,
  notFinite,               // an element is not a finite number
  eccentricityOutOfRange,  // the mean or perturbed eccentricity left 0 to below 1
  meanMotionNotPositive,
  semiLatusNegative,
  decayed,  // the satellite is below the Earth's surface
};

// The model's constants for one element set, and the state of the resonance integrator.
struct Sgp4Orbit {
  double epochJulian = 0;
  double ecco = 0, inclo = 0, nodeo = 0, argpo = 0, mo = 0;
  double no = 0;  // mean motion with the Kozai correction undone, radians per minute
  double bstar = 0;
  double gsto = 0;  // Greenwich sidereal time at epoch, radians
  bool deepSpace = false;
  bool simplified = false;  // perigee below 220 km or deep space: the drag terms are cut short
  double aycof = 0, con41 = 0, cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0;
  double delmo = 0, eta = 0, argpdot = 0, omgcof = 0, sinmao = 0;
  double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0;
  double x1mth2 = 0, x7thm1 = 0, mdot = 0, nodedot = 0, xlcof = 0, xmcof = 0, nodecf = 0;
  DeepSpace deep;
};

// Position (km) and velocity (km/s) in TEME.
struct TemeState {
  double position[3] = {0, 0, 0};
  double velocity[3] = {0, 0, 0};
};

// sgp4init: sets up orbit for elements and propagates it to its epoch once. Elements that are not
// finite, an eccentricity outside 0 to below 1 or a mean motion that is not positive are
// refused at once; otherwise the status is that of the propagation to the epoch.
[[nodiscard]] OrbitStatus InitOrbit(const MeanElements& elements, Sgp4Orbit& orbit);

// sgp4: the state minutesSinceEpoch after the epoch (negative before it). On a status other than
// ok, state means nothing. The resonance integrator of deep-space orbits keeps its place in
// orbit between calls, which only makes later calls cheaper.
[[nodiscard]] OrbitStatus Propagate(Sgp4Orbit& orbit, double minutesSinceEpoch, TemeState& state);

// gstime: Greenwich mean sidereal time (IAU 1982) at a Julian date (UT1 taken as UTC), radians 0 to
// 2 pi.
double GreenwichSiderealTime(double julian);

}  // namespace orbit
