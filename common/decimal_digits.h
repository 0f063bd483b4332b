// SPDX-License-Identifier: GPL-2.0-or-later
// The exact decimal digits of a double: its first 18 significant digits, or all of a whole one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace common {

// The significant digits that EighteenDigits gives.
inline constexpr int kSignificantDigits = 18;

// 10^0 to 10^19, every power of ten that 64 bits hold.
inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// A magnitude as 0.d1d2...d18 times ten to the power `exponent`.
struct SignificantDigits {
  std::uint64_t digits = 0;  // d1...d18 as one number: from 10^17 to 10^18 - 1, or 0 for a zero
  int exponent = 0;
};

// The exact binary value of a finite magnitude (its sign is ignored) rounded once to 18
// significant digits, halves to even: the digits that printf's "%.17e" writes. Exact for every
// finite double, subnormals and DBL_MAX included. A zero gives digits 0 and exponent 1.
SignificantDigits EighteenDigits(double magnitude);

// A whole-valued finite magnitude (its sign is ignored) in decimal, every digit exact: "0" to
// the 309 digits of DBL_MAX.
std::string WholeDecimal(double whole);

}  // namespace common
