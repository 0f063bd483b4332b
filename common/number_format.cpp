// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers for the element formats and the epoch text.
#include "common/number_format.h"

#include <algorithm>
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
// The most digits that can stand before the cut: DBL_MAX has 309 in its integer part.
constexpr int kMaxShown = 309 + 255 + 1;

// The significant digits of a finite magnitude, as 0.d1d2...d18 times ten to the power
// `exponent`: those of "%.17e", the exact binary value rounded once with halves to even.
struct Digits {
  char digit[kDigits];
  int exponent = 0;
};

Digits SignificantDigits(double magnitude) {
  // std::to_chars writes d.ddddddddddddddddde+XX: a sign and two or three exponent digits.
  char text[32];
  const char* end =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, kDigits - 1)
          .ptr;
  Digits digits;
  digits.digit[0] = text[0];
  std::memcpy(digits.digit + 1, text + 2, kDigits - 1);
  const char* power = text + kDigits + 3;  // past the "e" and its sign
  int exponent = 0;
  std::from_chars(power, end, exponent);
  digits.exponent = (power[-1] == '-' ? -exponent : exponent) + 1;
  return digits;
}

// The digits that stand before the cut (zeros past the 18th), one unit added in the last place
// when the first dropped digit is 5 or more; a carry out of the first digit lengthens them.
// Returns their count.
int ShownDigits(const Digits& digits, int decimals, char* shown) {
  const int kept = digits.exponent + decimals;
  if (kept < 0) return 0;
  for (int i = 0; i < kept; ++i) shown[i] = i < kDigits ? digits.digit[i] : '0';
  if (kept >= kDigits || digits.digit[kept] < '5') return kept;
  for (int i = kept; i-- > 0;) {
    if (shown[i] != '9') {
      ++shown[i];
      return kept;
    }
    shown[i] = '0';
  }
  std::memmove(shown + 1, shown, static_cast<std::size_t>(kept));
  shown[0] = '1';
  return kept + 1;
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

// A whole-valued, finite magnitude in decimal: exact, at most 309 digits.
std::string WholeDigits(double whole) {
  char buffer[320];
  char* end =
      whole < 1e19
          ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(whole)).ptr
          : std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0).ptr;
  return std::string(buffer, end);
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
  char shown[kMaxShown];
  int count = ShownDigits(SignificantDigits(std::fabs(value)), decimals, shown);
  // The integer part: at least one digit, no leading zeros.
  int integerDigits = count > decimals ? count - decimals : 0;
  int first = 0;
  while (first < integerDigits - 1 && shown[first] == '0') ++first;
  const std::size_t length =
      (negative ? 1 : 0) +
      static_cast<std::size_t>((integerDigits == 0 ? 1 : integerDigits - first) + 1 + decimals);
  std::string text;
  text.reserve(std::max<std::size_t>(length, width));
  if (length < width) text.assign(width - length, ' ');
  if (negative) text += '-';
  if (integerDigits == 0) {
    text += '0';
  } else {
    text.append(shown + first, shown + integerDigits);
  }
  text += '.';
  // The decimals: zeros where the shown digits are fewer than them.
  text.append(static_cast<std::size_t>(decimals - (count - integerDigits)), '0');
  text.append(shown + integerDigits, shown + count);
  if (text.size() > kShortStringMax) text.resize(kShortStringMax);
  return text;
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
  std::string degreeText = degrees < 0 ? "-" : "";
  degreeText += WholeDigits(whole);
  std::string text = RightAligned(degreeText, 3);
  text += kDegreeSign;
  text += PaddedDecimal(minutes, 2);
  text += '\'';
  text += PaddedDecimal(seconds % 60, 2);
  text += '.';
  text += ZeroPadded(thousandths % 1000, 3);
  text += '"';
  return CutShort(text);
}

std::int32_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return ClampedInt(value);
  return ClampedInt(NearestEven(value));
}

std::int32_t TruncateToInt(double value) { return ClampedInt(std::trunc(value)); }

}  // namespace common
