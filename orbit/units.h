// SPDX-License-Identifier: GPL-2.0-or-later
// The units of angle and time that the orbit code shares: pi, two pi, a degree in radians and
// the minutes of a day.
#pragma once

#include <numbers>

namespace orbit {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDegree = kPi / 180.0;  // one degree in radians
constexpr double kMinutesPerDay = 1440.0;

}  // namespace orbit
