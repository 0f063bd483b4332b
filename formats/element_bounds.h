// SPDX-License-Identifier: GPL-2.0-or-later
// The bounds of a physically sound element set, the same for every form it is read from.
//
//   element                         sound when
//   epoch day                       1 to below the end of its year (1.0 is 1 January, 00:00)
//   inclination                     0 to 180 degrees
//   RAAN, argument of perigee,      0 to below 360 degrees
//     mean anomaly
//   eccentricity                    0 to below 1
//   mean motion                     0.05 to kSkimmingMeanMotion rev/day
//   decay rate (the first           above -1 and below 1 rev/day^2, what the two-line
//     derivative of mean motion)      form's field (".nnnnnnnn") holds
//   B*, where the form gives it     above -1e9 and below 1e9 per Earth radius, what the
//                                     two-line form's field (".nnnnn-n") holds
#pragma once

#include <string>

#include "orbit/units.h"
#include "orbit/wgs72.h"
#include "satdb/sat_record.h"

namespace formats {

// The mean motion of a circular orbit at the Earth's equatorial radius (WGS-72), about
// 17.04 rev/day: no orbit that stays above the ground goes round faster.
constexpr double kSkimmingMeanMotion = orbit::kXke * orbit::kMinutesPerDay / orbit::kTwoPi;

// The slowest mean motion taken, 0.05 rev/day (a period of 20 days, an apogee of about
// 310,000 km, four fifths of the way to the Moon): KEPSRV and satdat dump read a file whose
// first records go round slower as no database.
constexpr double kSlowestMeanMotion = 0.05;

// The largest B* the two-line form holds (0.99999e9, rounded up).
constexpr double kLargestBstar = 1e9;

// Why the elements of record cannot be taken; empty when every one is within its bounds.
std::string UnsoundElement(const satdb::SatRecord& record);

// Why a B* cannot be taken; empty when it is within the two-line form's bounds.
std::string UnsoundBstar(double bstar);

}  // namespace formats
