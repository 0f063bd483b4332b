// SPDX-License-Identifier: GPL-2.0-or-later
// The rules of plain text that the server and satdat share: digits and letters, blanks at
// either end, padding to a width, the Alpha-5 letters of catalog numbers, and stored names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// What a trim takes away: the blank (32) alone, as the server's own files are read, or
// blanks and tabs, as element set text from elsewhere is read.
constexpr std::string_view kBlank = " ";
constexpr std::string_view kBlankOrTab = " \t";

// '0' to '9'. Defined here, as every character of every answer line goes through it.
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The ASCII letters; the ASCII letters and digits.
constexpr bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsLetterOrDigit(char c) { return IsLetter(c) || IsDigit(c); }

// True for a text of one digit or more and nothing else.
bool AllDigits(std::string_view text);

// The whole of text as an unsigned number in base 10 or 16: one digit or more of the base and
// nothing else (no sign, blank or prefix), within 32 bits. False otherwise, value unchanged.
[[nodiscard]] bool ParseUnsigned(std::string_view text, std::uint32_t& value, int base = 10);

// text without the characters of `blanks` at its start, at its end, or at both.
std::string_view TrimLeft(std::string_view text, std::string_view blanks = kBlank);
std::string_view TrimRight(std::string_view text, std::string_view blanks = kBlank);
std::string_view Trim(std::string_view text, std::string_view blanks = kBlank);

// The lines of a text whose lines end in LF, each without its LF (a CR before it is kept),
// and whether the last one has its LF after it (true for an empty text).
std::vector<std::string_view> LinesOf(std::string_view text, bool& endsInLineFeed);

// text with `pad` before it up to width characters; a longer text is returned whole.
std::string PadLeft(std::string text, std::size_t width, char pad = ' ');

// The Alpha-5 form of catalog numbers 100000 to 339999: one letter, A to Z without I and O,
// stands for the leading 10 to 33. Alpha5Letter(leading) gives the letter of 10 to 33;
// Alpha5Leading(letter) gives 10 to 33, or -1 for any other character.
char Alpha5Letter(int leading);
int Alpha5Leading(char letter);

// The length of a stored name of FBB's files: up to its last byte above 32, so that
// trailing blanks, NULs and control bytes are padding (0 when every byte is 32 or less).
std::size_t StoredNameLength(std::string_view stored);

}  // namespace common
