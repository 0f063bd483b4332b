// SPDX-License-Identifier: GPL-2.0-or-later
// Where a satellite stands in an observer's sky: TEME to Earth-fixed by Greenwich mean
// sidereal time (IAU 1982, polar motion neglected), and an observer on the WGS-84 ellipsoid.
#pragma once

#include "orbit/sgp4.h"

namespace orbit {

// An observer at height 0 on the WGS-84 ellipsoid.
struct Observer {
  double latitude = 0;             // geodetic, degrees north
  double longitude = 0;            // degrees east
  double position[3] = {0, 0, 0};  // Earth-fixed, km
  double sinLat = 0, cosLat = 1, sinLon = 0, cosLon = 1;
};

Observer MakeObserver(double latitude, double longitude);

// The satellite as the observer sees it; angles in degrees, azimuth from north through east
// (0 to below 360), elevation geometric (no refraction).
struct LookAngles {
  double azimuth = 0;
  double elevation = 0;
  double elevationRate = 0;  // degrees per minute
  double rangeKm = 0;
  // The range over the speed relative to the observer, in minutes: while that speed holds,
  // the line of sight needs at least rangeOverSpeed * (1 - exp(-x)) to turn by x radians.
  double rangeOverSpeed = 0;
};

// A TEME vector turned into the Earth-fixed frame, c and s the cosine and sine of Greenwich mean
// sidereal time.
void ToEarthFixed(double c, double s, const double teme[3], double ecef[3]);

// The part of an Earth-fixed vector along the observer's up, the ellipsoid's normal.
double UpOf(const Observer& observer, const double ecef[3]);

// The look angles at julian (UTC taken as UT1) of a satellite whose TEME state is state.
LookAngles LookFrom(const Observer& observer, const TemeState& state, double julian);

}  // namespace orbit
