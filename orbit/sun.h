// SPDX-License-Identifier: GPL-2.0-or-later
// The Sun as a pass's visibility needs it: its direction from the Earth's centre, its
// elevation for an observer, and whether a satellite stands in the Earth's shadow.
//
// The Sun's place is the low-precision formula of the Astronomical Almanac (section C,
// "Low precision formulas for the Sun"): mean longitude and mean anomaly linear in days from
// J2000.0, the equation of centre in two terms, the obliquity of the ecliptic linear in time.
// It is good to 0.01 degree from 1950 to 2050, far below what a mark of visibility needs.
// Its frame, the mean equator and equinox of date, is taken as TEME (they differ by the
// equation of the equinoxes, under 20 seconds of arc).
//
// The Earth's shadow is a cylinder of the Earth's equatorial radius along the Sun's
// direction (no penumbra, no flattening): a satellite is sunlit unless it is behind the
// Earth and within that radius of the shadow's axis.
#pragma once

#include "orbit/earth_frame.h"

namespace orbit {

// The unit vector from the Earth's centre towards the Sun at julian (UTC), in TEME.
struct SunDirection {
  double unit[3] = {1, 0, 0};
};

SunDirection SunAt(double julian);

// The Sun's geometric elevation in degrees for the observer (no refraction; the Sun's
// parallax, under 9 seconds of arc, is neglected).
double SunElevation(const Observer& observer, const SunDirection& sun, double julian);

// True when a satellite at position (TEME, km) is outside the Earth's cylindrical shadow.
bool IsSunlit(const double position[3], const SunDirection& sun);

}  // namespace orbit
