// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers for the element formats and the epoch text.
#include "common/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/decimal_digits.h"
#include "common/short_string.h"
#include "common/text_rules.h"

namespace common {
namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr char kDegreeSign = '\xF8';

// FixedReal takes the value to 18 significant digits, then cuts those after the last decimal.
constexpr int kDigits = 18;
// The longest fixed-point text before the cut to a Short string: a sign, the 310 digits of
// DBL_MAX rounded up, the point and 255 decimals.
constexpr int kMaxPointed = 1 + 310 + 1 + 255;

constexpr std::array<std::uint64_t, kDigits + 1> kPowersOfTen = [] {
  std::array<std::uint64_t, kDigits + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The digits that stand before the cut: those of `lead` (none when it is 0), then `zeros`
// zeros (the places past the 18th digit).
struct Shown {
  std::uint64_t lead = 0;
  int zeros = 0;
};

// The 18 digits cut after the last decimal shown, one unit added in the last place when the
// first dropped digit is 5 or more; a carry out of the first digit lengthens them.
Shown CutDigits(const SignificantDigits& digits, int decimals) {
  const int kept = digits.exponent + decimals;
  if (digits.digits == 0 || kept < 0) return {};
  if (kept >= kDigits) return {digits.digits, kept - kDigits};
  const std::uint64_t divisor = kPowersOfTen[static_cast<std::size_t>(kDigits - kept)];
  std::uint64_t lead = digits.digits / divisor;
  if (digits.digits % divisor >= divisor / 2) ++lead;
  return {lead, 0};
}

char* Repeated(char* out, int count, char c) {
  std::memset(out, c, static_cast<std::size_t>(count));
  return out + count;
}

char* Copied(char* out, const char* from, int count) {
  std::memcpy(out, from, static_cast<std::size_t>(count));
  return out + count;
}

// Writes the sign, the integer part without leading zeros (a single 0 below one), the point
// and exactly `decimals` digits; returns the end.
char* WritePointed(char* out, bool negative, const Shown& shown, int decimals) {
  char lead[20];
  const int leadLength =
      shown.lead == 0
          ? 0
          : static_cast<int>(std::to_chars(lead, lead + sizeof lead, shown.lead).ptr - lead);
  const int integerDigits = leadLength + shown.zeros - decimals;
  if (negative) *out++ = '-';
  if (integerDigits <= 0) {
    *out++ = '0';
    *out++ = '.';
    out = Repeated(out, -integerDigits, '0');
    out = Copied(out, lead, leadLength);
    return Repeated(out, shown.zeros, '0');
  }
  if (integerDigits >= leadLength) {
    // Every decimal lies past the 18th digit.
    out = Copied(out, lead, leadLength);
    out = Repeated(out, integerDigits - leadLength, '0');
    *out++ = '.';
    return Repeated(out, decimals, '0');
  }
  out = Copied(out, lead, integerDigits);
  *out++ = '.';
  out = Copied(out, lead + integerDigits, leadLength - integerDigits);
  return Repeated(out, shown.zeros, '0');
}

// Right-aligns text to width in a Short string.
std::string RightAligned(std::string_view text, std::uint8_t width) {
  return PadLeft(std::string(text), width);
}

// ---- Angles and integers ---------------------------------------------------------------

// Nearest integer of a finite real, halves to even; the floor and the fraction are exact.
double NearestEven(double value) {
  double below = std::floor(value);
  double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// NaN gives 0; values beyond the 32-bit range give INT32_MIN or INT32_MAX.
std::int32_t ClampedInt(double whole) {
  if (std::isnan(whole)) return 0;
  if (whole >= kTwoTo31) return INT32_MAX;
  if (whole < -kTwoTo31) return INT32_MIN;
  return static_cast<std::int32_t>(whole);
}

// Two columns of a number below 100, a blank for a leading zero.
char* TwoColumns(char* out, std::int32_t value) {
  *out++ = value < 10 ? ' ' : static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The decimal value, "-" when negative, right-aligned to width.
std::string PaddedDecimal(std::int64_t value, std::uint8_t width) {
  char text[24];
  char* end = std::to_chars(text, text + sizeof text, value).ptr;
  return RightAligned(std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

}  // namespace

// The digits are written from the right into a text of zeros, the count of them and no more.
void AppendZeroPadded(std::string& text, std::int32_t value, std::uint8_t digits) {
  std::size_t begin = text.size();
  text.append(digits == 0 ? 1 : digits, '0');
  auto rest = static_cast<std::uint32_t>(value);
  for (std::size_t at = text.size(); at-- > begin && rest != 0; rest /= 10) {
    text[at] = static_cast<char>('0' + rest % 10);
  }
}

std::string ZeroPadded(std::int32_t value, std::uint8_t digits) {
  std::string text;
  AppendZeroPadded(text, value, digits);
  return text;
}

std::string PaddedInt(std::int32_t value, std::uint8_t width) {
  return PaddedDecimal(value, width);
}

// NaN is written "NaN" and the infinities "Inf" and "-Inf", right-aligned like any value.
// Every finite value, however large, takes the one digit rule: beyond 18 significant digits
// the integer part is filled with zeros, so 1e300 has 301 digits. The result is a Short
// string and is cut at 255 characters, which only such huge values or very many decimals
// reach.
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals) {
  if (std::isnan(value)) return RightAligned("NaN", width);
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return RightAligned(negative ? "-Inf" : "Inf", width);
  // The text is written after room for the blanks that right-align it.
  char text[kShortStringMax + kMaxPointed];
  char* begin = text + kShortStringMax;
  const Shown shown = CutDigits(EighteenDigits(value), decimals);
  auto length = static_cast<std::size_t>(WritePointed(begin, negative, shown, decimals) - begin);
  if (length < width) {
    begin -= width - length;
    std::memset(begin, ' ', width - length);
    length = width;
  }
  return std::string(begin, std::min(length, kShortStringMax));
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
  const std::string degreeDigits = WholeDecimal(whole);
  // The sign, the digits of DBL_MAX at most, the minutes, seconds and thousandths.
  char text[1 + 309 + 12];
  char* out = text;
  const std::size_t degreeLength = degreeDigits.size() + (degrees < 0 ? 1 : 0);
  if (degreeLength < 3) out = Repeated(out, static_cast<int>(3 - degreeLength), ' ');
  if (degrees < 0) *out++ = '-';
  out = Copied(out, degreeDigits.data(), static_cast<int>(degreeDigits.size()));
  *out++ = kDegreeSign;
  out = TwoColumns(out, minutes);
  *out++ = '\'';
  out = TwoColumns(out, seconds % 60);
  *out++ = '.';
  const std::int32_t fraction = thousandths % 1000;
  *out++ = static_cast<char>('0' + fraction / 100);
  *out++ = static_cast<char>('0' + fraction / 10 % 10);
  *out++ = static_cast<char>('0' + fraction % 10);
  *out++ = '"';
  return std::string(text, std::min(static_cast<std::size_t>(out - text), kShortStringMax));
}

std::int32_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return ClampedInt(value);
  return ClampedInt(NearestEven(value));
}

std::int32_t TruncateToInt(double value) { return ClampedInt(std::trunc(value)); }

}  // namespace common
