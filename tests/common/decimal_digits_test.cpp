// SPDX-License-Identifier: GPL-2.0-or-later
// The exact decimal digits of doubles, against the standard library's own conversions.
#include "common/decimal_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace common {
namespace {

// The digits of std::to_chars in scientific form with 17 decimals, d.ddddddddddddddddde+XX:
// the exact value rounded once to 18 significant digits, halves to even.
SignificantDigits LibraryDigits(double magnitude) {
  char text[40];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
  SignificantDigits digits;
  std::string mantissa = std::string(1, text[0]) + std::string(text + 2, text + 19);
  std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), digits.digits);
  const char* power = text + 21;  // past the "e" and its sign
  std::from_chars(power, end, digits.exponent);
  digits.exponent = (text[20] == '-' ? -digits.exponent : digits.exponent) + 1;
  return digits;
}

std::string LibraryWhole(double whole) {
  char text[320];
  return std::string(
      text, std::to_chars(text, text + sizeof text, whole, std::chars_format::fixed, 0).ptr);
}

// Counts the values whose digits differ from the library's, reporting the first few.
int DigitMismatches(const std::vector<double>& values) {
  int mismatches = 0;
  for (double value : values) {
    const SignificantDigits ours = EighteenDigits(value);
    const SignificantDigits library = LibraryDigits(std::fabs(value));
    if (ours.digits == library.digits && ours.exponent == library.exponent) continue;
    if (++mismatches <= 5) {
      ADD_FAILURE() << std::hexfloat << value << ": " << ours.digits << "e" << ours.exponent
                    << ", the library " << library.digits << "e" << library.exponent;
    }
  }
  return mismatches;
}

// A deterministic source of bit patterns (splitmix64).
struct Patterns {
  std::uint64_t state = 0x4B455053u;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
};

TEST(EighteenDigits, AgreesWithTheLibraryOnHardCases) {
  std::vector<double> values = {
      0.0,
      -0.0,
      DBL_TRUE_MIN,
      2 * DBL_TRUE_MIN,
      DBL_MIN,
      std::nextafter(DBL_MIN, 0.0),  // the largest subnormal
      DBL_MAX,
      std::nextafter(DBL_MAX, 0.0),
      9.99994,  // 9.99994000000000049...: the 18 digits end in 50
      0.125,
      562949953421312.125,   // 2^49 + 1/8: exactly 18 digits
      281474976710656.0625,  // 2^48 + 1/16: 19 digits, the last a 5, rounds to even (down)
      281474976710656.1875,  // the same, rounding up
      1e36,
      94123.45678901,
      98.7126,
      14.19549727,
      18020.90595486,
      -0.00000036,
      1e18,
      1e19,
      18446744073709551616.0,  // 2^64
      1e22,                    // the last power of ten a double holds exactly
      1e23,
      5e-324,
      1e-323,
      1e308,
      1.7976931348623157e308,
  };
  // Every power of two and of ten a double holds, and their neighbours on both sides.
  for (int power = -1074; power <= 1023; ++power) {
    const double two = std::ldexp(1.0, power);
    values.insert(values.end(), {two, std::nextafter(two, 0.0), std::nextafter(two, DBL_MAX)});
  }
  for (int power = -323; power <= 308; ++power) {
    const double ten = std::strtod(("1e" + std::to_string(power)).c_str(), nullptr);
    values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, DBL_MAX)});
  }
  // Exact ties at the 18th digit: 2^48 (15 digits) plus odd sixteenths has 19 digits, the last 5.
  for (int sixteenth = 1; sixteenth < 32; sixteenth += 2) {
    values.push_back(281474976710656.0 + sixteenth / 16.0);
  }
  EXPECT_EQ(DigitMismatches(values), 0);
}

TEST(EighteenDigits, AgreesWithTheLibraryOverASweep) {
  Patterns patterns;
  std::vector<double> values;
  // Bit patterns over every exponent, the subnormals among them.
  while (values.size() < 80000) {
    const double value = std::bit_cast<double>(patterns.Next());
    if (std::isfinite(value)) values.push_back(value);
  }
  // Values of the size the element fields hold, of eight decimals or fewer.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = patterns.Next();
    const auto units = static_cast<double>(bits % 40000000000000u);
    values.push_back(units / std::pow(10.0, static_cast<double>((bits >> 50) % 9)));
  }
  EXPECT_EQ(DigitMismatches(values), 0);
}

TEST(WholeDecimal, WritesEveryDigitOfWholeValues) {
  Patterns patterns;
  std::vector<double> values = {
      0.0,  -0.0, 1.0,    9.0, 10.0, 1e19, 18446744073709551615.0, 18446744073709551616.0,
      1e22, 1e23, DBL_MAX};
  for (int power = 0; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
  // Whole values at random over the exponents that have no fraction bits, and some below 2^64.
  for (int i = 0; i < 2000; ++i) {
    const std::uint64_t bits = patterns.Next();
    const std::uint64_t exponent = 1075 + bits % 972;  // 2^52 to DBL_MAX
    values.push_back(std::bit_cast<double>((exponent << 52) | (bits >> 12)));
    values.push_back(std::trunc(std::bit_cast<double>(((1023 + bits % 64) << 52) | (bits >> 12))));
  }
  int mismatches = 0;
  for (double value : values) {
    if (WholeDecimal(value) == LibraryWhole(std::fabs(value))) continue;
    if (++mismatches <= 5) ADD_FAILURE() << std::hexfloat << value << ": " << WholeDecimal(value);
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace common
