// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers for the element formats and the epoch text.
#include "common/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/short_string.h"
#include "common/text_rules.h"

namespace common {
namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr char kDegreeSign = '\xF8';

using Wide = unsigned __int128;

// The fast path holds 18 significant digits in 64 bits and the value times a power of ten
// (at most 5^32 times a 53-bit mantissa) in 128 bits.
constexpr int kDigits = 18;
constexpr int kMaxScale = 32;
constexpr int kMaxFastDecimals = 18;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

constexpr std::array<Wide, kMaxScale + 1> kPowersOfFive = [] {
  std::array<Wide, kMaxScale + 1> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= 5;
  }
  return powers;
}();

constexpr std::uint64_t kDigitsLow = 100000000000000000ull;  // 10^17
constexpr std::uint64_t kDigitsHigh = kDigitsLow * 10;       // 10^18

// The significant digits of a real, as 0.d1d2...d18 times ten to the power `exponent`.
struct Digits {
  std::uint64_t mantissa = 0;  // d1...d18 as one number, 10^17 or more unless the value is 0
  int exponent = 0;
};

// A normal, positive double as mantissa times two to the power -shift.
struct Binary {
  std::uint64_t mantissa = 0;
  int shift = 0;
};

bool Decompose(double magnitude, Binary& binary) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  int biased = static_cast<int>(bits >> 52);
  if (biased == 0) return false;  // zero and the subnormals take the printf path
  binary.mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  binary.shift = 1075 - biased;
  return true;
}

// The value times 10^scale, rounded to the nearest integer with halves to even: exact, as the
// 128-bit product mantissa * 5^scale loses nothing. False when that does not fit 64 bits.
bool ScaledRounded(const Binary& binary, int scale, std::uint64_t& result) {
  Wide product = Wide{binary.mantissa} * kPowersOfFive[static_cast<std::size_t>(scale)];
  int shift = binary.shift - scale;  // value * 10^scale = product / 2^shift
  if (shift <= 0) {
    if (shift < -40) return false;
    product <<= -shift;
    if (product >> 64 != 0) return false;
    result = static_cast<std::uint64_t>(product);
    return true;
  }
  if (shift >= 128) {
    result = 0;
    return true;
  }
  Wide whole = product >> shift;
  Wide rest = product - (whole << shift);
  Wide half = Wide{1} << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  if (whole >> 64 != 0) return false;
  result = static_cast<std::uint64_t>(whole);
  return true;
}

// The 18 digits of a positive, normal magnitude that "%.17e" gives (the exact binary value
// rounded once, halves to even), by integer arithmetic; false outside the range it covers,
// about 1e-14 to 1e18.
bool FastDigits(double magnitude, Digits& digits) {
  Binary binary;
  if (!Decompose(magnitude, binary)) return false;
  // The magnitude lies in [2^p, 2^(p+1)), so its decimal exponent is p * log10(2) + 1 or one
  // more; the loop below moves it by one where the digits say so.
  int power = 52 - binary.shift;
  int exponent = static_cast<int>(std::floor(power * 0.30102999566398120)) + 1;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int scale = kDigits - exponent;
    if (scale < 0 || scale > kMaxScale) return false;
    std::uint64_t mantissa;
    if (!ScaledRounded(binary, scale, mantissa)) return false;
    if (mantissa >= kDigitsHigh) {
      ++exponent;
    } else if (mantissa < kDigitsLow) {
      --exponent;
    } else {
      digits = {mantissa, exponent};
      return true;
    }
  }
  return false;
}

// The 18 digits cut after the last decimal shown, a first dropped digit of 5 or more rounding
// up: the shown digits as one number. False when they do not fit.
bool CutDigits(const Digits& digits, int decimals, std::uint64_t& scaled) {
  int kept = digits.exponent + decimals;
  if (digits.mantissa == 0 || kept < 0) {
    scaled = 0;
    return true;
  }
  if (kept >= kDigits) {
    if (kept > kDigits + 1) return false;
    scaled = digits.mantissa * kPowersOfTen[static_cast<std::size_t>(kept - kDigits)];
    return true;
  }
  std::uint64_t divisor = kPowersOfTen[static_cast<std::size_t>(kDigits - kept)];
  scaled = digits.mantissa / divisor;
  if (digits.mantissa % divisor >= divisor / 2) ++scaled;
  return true;
}

// Right-aligns text to width in a Short string.
std::string RightAligned(std::string_view text, std::uint8_t width) {
  return PadLeft(std::string(text), width);
}

// The fixed-point text of the shown digits: sign, integer part without leading zeros (a single
// 0 below one), a point, then exactly `decimals` digits.
std::string PointedNumber(bool negative, std::uint64_t scaled, int decimals, std::uint8_t width) {
  char text[48];
  char* out = text;
  if (negative) *out++ = '-';
  std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(decimals)];
  out = std::to_chars(out, text + sizeof text, scaled / unit).ptr;
  *out++ = '.';
  std::uint64_t fraction = scaled % unit;
  for (int place = decimals - 1; place >= 0; --place) {
    *out++ = static_cast<char>('0' + fraction / kPowersOfTen[static_cast<std::size_t>(place)] % 10);
  }
  return RightAligned(std::string_view(text, static_cast<std::size_t>(out - text)), width);
}

// ---- The printf path, for magnitudes the fast path does not cover -----------------------

// "%.17e" rounds the exact binary value to 18 significant digits, halves to even.
void PrintedDigits(double magnitude, std::string& mantissa, int& exponent) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17e", magnitude);
  std::string text(buffer);
  std::size_t e = text.find('e');
  mantissa = text.substr(0, 1) + text.substr(2, e - 2);
  // The exponent as printf writes it: a sign ("+" too, which from_chars does not take) and
  // two or three digits.
  const char* power = buffer + e + 1;
  if (*power == '+') ++power;
  exponent = 0;
  std::from_chars(power, buffer + text.size(), exponent);
  ++exponent;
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

// The rounded magnitude as its digits scaled by ten to the power -decimals.
std::string ScaledText(const std::string& mantissa, int exponent, int decimals) {
  int kept = exponent + decimals;
  int available = static_cast<int>(mantissa.size());
  if (kept < 0) return "";
  if (kept >= available) {
    return mantissa + std::string(static_cast<std::size_t>(kept - available), '0');
  }
  std::string scaled = mantissa.substr(0, static_cast<std::size_t>(kept));
  if (mantissa[static_cast<std::size_t>(kept)] >= '5') {
    if (scaled.empty()) scaled.push_back('0');
    AddOneUnit(scaled);
  }
  return scaled;
}

std::string PointedText(std::string scaled, std::size_t decimals) {
  if (scaled.size() <= decimals) scaled.insert(0, decimals + 1 - scaled.size(), '0');
  std::size_t integerDigits = scaled.size() - decimals;
  std::size_t firstDigit = scaled.find_first_not_of('0');
  if (firstDigit == std::string::npos || firstDigit >= integerDigits) {
    firstDigit = integerDigits - 1;
  }
  return scaled.substr(firstDigit, integerDigits - firstDigit) + "." + scaled.substr(integerDigits);
}

std::string PrintedFixed(double value, std::uint8_t width, std::uint8_t decimals) {
  std::string mantissa;
  int exponent;
  PrintedDigits(std::fabs(value), mantissa, exponent);
  std::string text = std::signbit(value) ? "-" : "";
  text += PointedText(ScaledText(mantissa, exponent, decimals), decimals);
  return CutShort(RightAligned(text, width));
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
  if (whole < 1e19) {
    auto digits = static_cast<std::uint64_t>(whole);
    char* end = std::to_chars(buffer, buffer + sizeof buffer, digits).ptr;
    return std::string(buffer, end);
  }
  std::snprintf(buffer, sizeof buffer, "%.0f", whole);
  return buffer;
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
// reach. The values of real records (about 1e-14 to 1e18, up to 18 decimals) are written by
// integer arithmetic; the rest by the digits that "%.17e" prints, which are the same digits.
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals) {
  if (std::isnan(value)) return RightAligned("NaN", width);
  bool negative = std::signbit(value);
  if (std::isinf(value)) return RightAligned(negative ? "-Inf" : "Inf", width);
  if (decimals <= kMaxFastDecimals) {
    double magnitude = std::fabs(value);
    Digits digits;
    std::uint64_t scaled;
    if ((magnitude == 0 || FastDigits(magnitude, digits)) && CutDigits(digits, decimals, scaled)) {
      return PointedNumber(negative, scaled, decimals, width);
    }
  }
  return PrintedFixed(value, width, decimals);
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
