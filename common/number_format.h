// SPDX-License-Identifier: GPL-2.0-or-later
// Fixed-width texts of numbers for the element formats and the epoch text.
#pragma once

#include <cstdint>
#include <string>

namespace common {

// The value read as unsigned 32-bit, as exactly max(digits, 1) decimal digits: leading zeros
// where it is shorter, digits beyond the count dropped from the left.
std::string ZeroPadded(std::int32_t value, std::uint8_t digits);

// The same digits appended to text, for callers that build one line from many numbers.
void AppendZeroPadded(std::string& text, std::int32_t value, std::uint8_t digits);

// The decimal value, "-" when negative, right-aligned with blanks to at least width.
std::string PaddedInt(std::int32_t value, std::uint8_t width);

// The same text appended to text.
void AppendPaddedInt(std::string& text, std::int32_t value, std::uint8_t width);

// value in fixed point with exactly `decimals` decimals, right-aligned to at least width.
// The value is first taken to 18 significant digits (halves to even), then cut after the last
// decimal shown, a first dropped digit of 5 or more rounding up. A negative value keeps its
// "-" even when it rounds to zero. NaN gives "NaN", the infinities "Inf" and "-Inf"; huge
// magnitudes take the same digit path (zeros beyond the 18th digit). Like every Short string
// the result is cut at 255 characters.
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals);

// An angle as degrees, minutes, seconds and thousandths: 98.7654 gives ' 98\xF8' "45'55.440\"".
// A negative angle is its magnitude with "-" before the degrees: -5.5 gives ' -5\xF8' and
// "30' 0.000\"".
// NaN and the infinities give "NaN", "Inf" and "-Inf" right-aligned to 14 columns.
std::string DegMinSec(double degrees);

// Nearest integer, halves to even. A result beyond the 32-bit range gives INT32_MIN or
// INT32_MAX (so do the infinities); NaN gives 0.
std::int32_t RoundHalfEven(double value);

// Truncation toward zero. A result beyond the 32-bit range gives INT32_MIN or INT32_MAX
// (so do the infinities); NaN gives 0.
std::int32_t TruncateToInt(double value);

}  // namespace common
