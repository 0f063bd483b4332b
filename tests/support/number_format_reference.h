// SPDX-License-Identifier: GPL-2.0-or-later
// The number texts as first written through printf's digits, kept to check the integer
// arithmetic of the program's own formatters against.
#pragma once

#include <cstdint>
#include <string>

namespace reference {

std::string ZeroPadded(std::int32_t value, std::uint8_t digits);
std::string PaddedInt(std::int32_t value, std::uint8_t width);
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals);
std::string DegMinSec(double degrees);

}  // namespace reference
