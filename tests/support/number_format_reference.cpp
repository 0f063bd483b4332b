// SPDX-License-Identifier: GPL-2.0-or-later
// The fixed-point and angle texts as first written, through the digits printf gives: the
// reference that the integer arithmetic of common/number_format.cpp is checked against.
#include "support/number_format_reference.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/short_string.h"

namespace reference {
namespace {

constexpr char kDegreeSign = '\xF8';

// The significant digits of a real, as 0.d1d2...d18 times ten to the power `exponent`.
struct Digits {
  std::string mantissa;  // 18 digits, d1 not 0 unless the value is 0
  int exponent = 0;
};

std::string RightAligned(std::string text, std::uint8_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// "%.17e" rounds the exact binary value to 18 significant digits, halves to even.
Digits SignificantDigits(double magnitude) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
  std::string text(buffer);
  std::size_t e = text.find('e');
  Digits digits;
  digits.mantissa = text.substr(0, 1) + text.substr(2, e - 2);
  digits.exponent = std::atoi(buffer + e + 1) + 1;
  return digits;
}

// Adds one unit in the last place of a digit string; a carry out of the first digit
// lengthens it ("999" gives "1000").
void AddOneUnit(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
}

// The rounded magnitude as its digits scaled by ten to the power -decimals: the 18 digits
// are cut after the last decimal shown, a first dropped digit of 5 or more rounding up.
std::string ScaledDigits(const Digits& digits, int decimals) {
  int kept = digits.exponent + decimals;
  int available = static_cast<int>(digits.mantissa.size());
  if (kept < 0) return "";
  if (kept >= available) return digits.mantissa + std::string(kept - available, '0');
  std::string scaled = digits.mantissa.substr(0, static_cast<std::size_t>(kept));
  if (digits.mantissa[static_cast<std::size_t>(kept)] >= '5') {
    if (scaled.empty()) scaled = "0";
    AddOneUnit(scaled);
  }
  return scaled;
}

// Integer part without leading zeros (a single 0 below one), a point, then the decimals.
std::string PointedText(std::string scaled, std::size_t decimals) {
  if (scaled.size() <= decimals) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  std::size_t integerDigits = scaled.size() - decimals;
  std::size_t firstDigit = scaled.find_first_not_of('0');
  if (firstDigit == std::string::npos || firstDigit >= integerDigits) {
    firstDigit = integerDigits - 1;
  }
  return scaled.substr(firstDigit, integerDigits - firstDigit) + "." + scaled.substr(integerDigits);
}

// Nearest integer of a finite real, halves to even; the floor and the fraction are exact.
double NearestEven(double value) {
  double below = std::floor(value);
  double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// A whole-valued, finite magnitude in decimal: exact, at most 309 digits.
std::string WholeDigits(double whole) {
  char buffer[320];
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
}

}  // namespace

std::string ZeroPadded(std::int32_t value, std::uint8_t digits) {
  std::size_t count = digits == 0 ? 1 : digits;
  std::string text = std::to_string(static_cast<std::uint32_t>(value));
  if (text.size() > count) return text.substr(text.size() - count);
  return std::string(count - text.size(), '0') + text;
}

std::string PaddedInt(std::int32_t value, std::uint8_t width) {
  return RightAligned(std::to_string(value), width);
}

// NaN is written "NaN" and the infinities "Inf" and "-Inf", right-aligned like any value.
// Every finite value, however large, takes the one digit path: beyond 18 significant digits
// the integer part is filled with zeros, so 1e300 has 301 digits. The result is a Short
// string and is cut at 255 characters, which only such huge values or very many decimals
// reach.
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals) {
  if (std::isnan(value)) return RightAligned("NaN", width);
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return RightAligned(sign + "Inf", width);
  Digits digits = SignificantDigits(std::fabs(value));
  std::string text = sign + PointedText(ScaledDigits(digits, decimals), decimals);
  return common::CutShort(RightAligned(text, width));
}

// A negative angle is written as its magnitude with a "-" before the degrees (-5.5 gives
// ' -5' then the degree sign and "30' 0.000\""), so minutes and seconds never go negative;
// a negative zero is written as zero. The degrees are written whole however large (cut at
// 255 characters like any Short string), and NaN and the infinities give "NaN", "Inf" and
// "-Inf" right-aligned to 14 columns.
std::string DegMinSec(double degrees) {
  if (std::isnan(degrees)) return RightAligned("NaN", 14);
  if (std::isinf(degrees)) return RightAligned(degrees < 0 ? "-Inf" : "Inf", 14);
  double magnitude = std::fabs(degrees);
  double whole = std::trunc(magnitude);
  auto thousandths = static_cast<std::int32_t>(NearestEven((magnitude - whole) * 3600000.0));
  std::int32_t seconds = thousandths / 1000;
  std::int32_t minutes = seconds / 60;
  if (minutes > 59) {
    whole += 1;
    minutes -= 60;
  }
  std::string degreeText = (degrees < 0 ? "-" : "") + WholeDigits(whole);
  return common::CutShort(RightAligned(degreeText, 3) + kDegreeSign + PaddedInt(minutes, 2) + "'" +
                          PaddedInt(seconds % 60, 2) + "." + ZeroPadded(thousandths % 1000, 3) +
                          "\"");
}

}  // namespace reference
