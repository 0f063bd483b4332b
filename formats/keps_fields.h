// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of element set text: trimmed columns, numbers, catalog numbers and epoch years.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace formats {

// The columns first to last (counted from 1) of line, as far as the line reaches.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last);

// A real in plain or exponent form, blanks around it and a leading "+" allowed; nothing else
// may follow. False for an empty text, trailing characters, NaN and the infinities.
[[nodiscard]] bool ParseReal(std::string_view text, double& value);

// A decimal integer, blanks around it and a sign allowed, within the signed 32-bit range.
// An all-blank text reads as 0 when blankIsZero is set and fails otherwise.
[[nodiscard]] bool ParseInteger(std::string_view text, bool blankIsZero, std::int32_t& value);

// A catalog number: decimal digits after optional leading blanks (00694, "  694"), or the
// Alpha-5 form, a letter A to Z without I and O for the leading 10 to 33 and four digits
// (A0000 is 100000, Z9999 is 339999). Negative numbers fail.
[[nodiscard]] bool ParseCatalog(std::string_view text, std::int32_t& value);

// The year of a two-digit epoch year as the two-line format reads it: 57 to 99 are 1957 to
// 1999, 00 to 56 are 2000 to 2056.
std::uint16_t YearOfTwoDigits(std::int32_t twoDigits);

}  // namespace formats
