// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers for the element formats and the epoch text.
#include "common/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/short_string.h"
#include "common/text_rules.h"

namespace common {
namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr char kDegreeSign = '\xF8';

// FixedReal takes the value to 18 significant digits, then cuts those after the last decimal.
constexpr int kDigits = 18;

// 10^0 to 10^19, every power of ten that 64 bits hold.
constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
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

// The exact binary value of a finite magnitude rounded once to 18 significant digits, halves
// to even: the digits of "%.17e", "d.ddddddddddddddddde+XX", read back as one number.
SignificantDigits EighteenDigits(double magnitude) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(magnitude),
                                  std::chars_format::scientific, kDigits - 1)
                        .ptr;
  SignificantDigits result;
  result.digits = static_cast<std::uint64_t>(text[0] - '0');
  for (int i = 2; i <= kDigits; ++i) {
    result.digits = result.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  // The exponent after the 'e', its '+' skipped: from_chars reads a '-' but not a '+'.
  const char* exponent = text + kDigits + 2;
  if (*exponent == '+') ++exponent;
  std::from_chars(exponent, end, result.exponent);
  ++result.exponent;
  return result;
}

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

// The count of decimal digits of a number of 1 or more: about bit width * log10(2), or one more.
int DecimalLength(std::uint64_t value) {
  const int estimate = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  return estimate + (value >= kPowersOfTen[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The text of the shown digits right-aligned to width: the sign, the integer part without
// leading zeros (a single 0 below one), the point, then exactly `decimals` digits. The text is
// laid as zeros, and the digits of the lead are written over them where they stand.
std::string PointedText(bool negative, const Shown& shown, int decimals, std::uint8_t width) {
  const int leadLength = shown.lead == 0 ? 0 : DecimalLength(shown.lead);
  const int integerDigits = leadLength + shown.zeros - decimals;
  const int length = (negative ? 1 : 0) + std::max(integerDigits, 1) + 1 + decimals;
  const int pad = std::max(width - length, 0);
  std::string text(static_cast<std::size_t>(pad + length), '0');
  char* out = text.data();
  char* end = out + text.size();
  std::memset(out, ' ', static_cast<std::size_t>(pad));
  out += pad;
  if (negative) *out++ = '-';
  if (integerDigits <= 0) {
    out[1] = '.';
    if (leadLength > 0) std::to_chars(out + 2 - integerDigits, end, shown.lead);
  } else if (integerDigits >= leadLength) {
    std::to_chars(out, end, shown.lead);
    out[integerDigits] = '.';
  } else {
    // The lead is written one place to the right, and its integer part moved back before the
    // point.
    std::to_chars(out + 1, end, shown.lead);
    for (int i = 0; i < integerDigits; ++i) out[i] = out[i + 1];
    out[integerDigits] = '.';
  }
  if (text.size() > kShortStringMax) text.resize(kShortStringMax);
  return text;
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

// The digits of a whole number not below zero: below 2^53 those of the integer in 64 bits.
char* WholeDigits(char* first, char* last, double whole) {
  if (whole < 9007199254740992.0) {
    return std::to_chars(first, last, static_cast<std::uint64_t>(whole)).ptr;
  }
  return std::to_chars(first, last, whole, std::chars_format::fixed, 0).ptr;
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

void AppendPaddedInt(std::string& text, std::int32_t value, std::uint8_t width) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  if (length < width) text.append(width - length, ' ');
  text.append(digits, length);
}

std::string PaddedInt(std::int32_t value, std::uint8_t width) {
  std::string text;
  AppendPaddedInt(text, value, width);
  return text;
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
  return PointedText(negative, CutDigits(EighteenDigits(value), decimals), decimals, width);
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
  // Every digit of the whole degrees, up to the 309 of DBL_MAX: no decimals in fixed form.
  char degreeDigits[310];
  const char* degreeEnd = WholeDigits(degreeDigits, degreeDigits + sizeof degreeDigits, whole);
  const auto digitCount = static_cast<int>(degreeEnd - degreeDigits);
  // The sign, the digits of DBL_MAX at most, the minutes, seconds and thousandths.
  char text[1 + 309 + 12];
  char* out = text;
  const int degreeLength = digitCount + (degrees < 0 ? 1 : 0);
  if (degreeLength < 3) out = Repeated(out, 3 - degreeLength, ' ');
  if (degrees < 0) *out++ = '-';
  out = Copied(out, degreeDigits, digitCount);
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
