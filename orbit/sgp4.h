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
// sgp4.cpp holds the reference's initl, sgp4init, sgp4 and gstime, deep_space.cpp its dscom,
// dpper, dsinit and dspace, each routine one function with the reference's variable names.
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

// The reference's error codes, under its numbers, and one of this port's own.
enum class OrbitStatus {
  ok = 0,
  meanElements = 1,       // mean eccentricity >= 1.0 or < -0.001
  meanMotion = 2,         // mean motion not above 0.0
  perturbedElements = 3,  // perturbed eccentricity < 0.0 or > 1.0
  semiLatusRectum = 4,    // semi-latus rectum < 0.0
  subOrbital = 5,         // epoch elements sub-orbital: the improved model never reports it
  decayed = 6,            // the satellite has decayed (below the Earth's surface)
  notFinite = 7,          // not the reference's: an element is not a finite number
};

// The reference's element set record: the elements in its units (radians, radians per minute,
// days since 1949 December 31 00:00 UT) and what sgp4init works out for sgp4. method is 'n'
// near Earth and 'd' deep space; isimp 1 when the drag terms are cut short (perigee below
// 220 km, or deep space). The Earth's constants are members too, as the reference keeps them.
struct Sgp4Orbit : DeepSpaceTerms {
  static constexpr double radiusearthkm = kEarthRadiusKm;
  static constexpr double xke = kXke;
  static constexpr double j2 = kJ2;
  static constexpr double j4 = kJ4;
  static constexpr double j3oj2 = kJ3OverJ2;
  double epochJulian = 0;  // the reference's jdsatepoch
  double bstar = 0, ecco = 0, argpo = 0, inclo = 0, mo = 0, no_kozai = 0, no_unkozai = 0;
  double nodeo = 0, gsto = 0, t = 0;
  char method = 'n', init = 'n';
  int isimp = 0;
  double aycof = 0, con41 = 0, cc1 = 0, cc4 = 0, cc5 = 0, d2 = 0, d3 = 0, d4 = 0;
  double delmo = 0, eta = 0, argpdot = 0, omgcof = 0, sinmao = 0;
  double t2cof = 0, t3cof = 0, t4cof = 0, t5cof = 0;
  double x1mth2 = 0, x7thm1 = 0, mdot = 0, nodedot = 0, xlcof = 0, xmcof = 0, nodecf = 0;
};

// Position (km) and velocity (km/s) in TEME.
struct TemeState {
  double position[3] = {0, 0, 0};
  double velocity[3] = {0, 0, 0};
};

// Sets up satrec for elements, as the reference's twoline2rv and sgp4init do. Elements that are
// not finite (notFinite), an eccentricity outside 0 to below 1 (meanElements) or a mean motion
// that is not positive (meanMotion) are refused before the model sees them; otherwise the
// status is sgp4init's, that of the propagation to the epoch.
[[nodiscard]] OrbitStatus InitOrbit(const MeanElements& elements, Sgp4Orbit& satrec);

// sgp4: the state tsince minutes after the epoch (negative before it), and the reference's
// error code. On meanElements, meanMotion, perturbedElements and semiLatusRectum state is left
// as it was; on decayed it holds the state below the surface. The resonance integrator of
// deep-space orbits keeps its place in satrec between calls.
[[nodiscard]] OrbitStatus Propagate(Sgp4Orbit& satrec, double tsince, TemeState& state);

// gstime: Greenwich mean sidereal time (IAU 1982) at a Julian date (UT1 taken as UTC), radians 0 to
// 2 pi.
double GreenwichSiderealTime(double jdut1);

}  // namespace orbit
