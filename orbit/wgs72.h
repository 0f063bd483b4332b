// SPDX-License-Identifier: GPL-2.0-or-later
// The Earth model of the orbit propagator: WGS-72, as the element sets are fitted with it.
#pragma once

namespace orbit {

constexpr double kMu = 398600.8;              // km3/s2
constexpr double kEarthRadiusKm = 6378.135;   // equatorial radius, km
constexpr double kXke = 0.07436691613317342;  // 60 / sqrt(Re^3 / mu): Earth radii per minute
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;

}  // namespace orbit
