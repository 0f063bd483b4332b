// Fixed-width texts of numbers for the element formats and the epoch text.
#pragma once

#include <cstdint>
#include <string>

namespace common {

// The value read as unsigned 32-bit, as exactly max(digits, 1) decimal digits: leading zeros
// where it is shorter, digits beyond the count dropped from the left.
std::string ZeroPadded(std::int32_t value, std::uint8_t digits);

// The decimal value, "-" when negative, right-aligned with blanks to at least width.
std::string PaddedInt(std::int32_t value, std::uint8_t width);

// value in fixed point with exactly `decimals` decimals, right-aligned to at least width.
// The value is first taken to 18 significant digits (halves to even), then cut after the last
// decimal shown, a first dropped digit of 5 or more rounding up. A negative value keeps its
// "-" even when it rounds to zero. Values outside what a record holds (NaN, infinities,
// magnitudes of 1e36 and more) give bounded text, documented in the implementation.
std::string FixedReal(double value, std::uint8_t width, std::uint8_t decimals);

// An angle as degrees, minutes, seconds and thousandths: 98.7654 gives ' 98\xF8' "45'55.440\"".
std::string DegMinSec(double degrees);

// Nearest integer, halves to even. Out-of-range and NaN results are bounded (see the .cpp).
std::int32_t RoundHalfEven(double value);

// Truncation toward zero. Out-of-range and NaN results are bounded (see the .cpp).
std::int32_t TruncateToInt(double value);

}  // namespace common
