// SPDX-License-Identifier: GPL-2.0-or-later
// Maidenhead locators of 4, 6 or 8 characters, such as JO62 or JO62QM or JO62QM27.
//
//   pair  characters  longitude step  latitude step
//   field   A..R         20 deg          10 deg
//   square  0..9          2 deg           1 deg
//   sub     A..X          5'              2.5'
//   ext     0..9         30"             15"
#pragma once

#include <string_view>

namespace orbit {

// True when text could be meant as a locator: two letters and two digits, then anything.
bool LooksLikeLocator(std::string_view text);

// True when text has a locator's length (4, 6 or 8) and letters and digits where a locator
// has them, whatever their range.
bool HasLocatorShape(std::string_view text);

// The centre of the locator's square, in degrees (north, east); letters without regard to
// case. False, leaving latitude and longitude unchanged, when text is not a locator.
[[nodiscard]] bool ParseLocator(std::string_view text, double& latitude, double& longitude);

}  // namespace orbit
