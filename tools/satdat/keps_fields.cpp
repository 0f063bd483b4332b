// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of element set text: trimmed columns, numbers, catalog numbers and epoch years.
#include "tools/satdat/keps_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "satdb/epoch_calendar.h"

namespace satdat {
namespace {

// The letters of the Alpha-5 form, in the order of the leading 10 to 33.
constexpr char kAlpha5Letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZ";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// text without one leading "+", which from_chars does not take; false for a sign after it.
bool DropPlus(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return text.empty() || (text.front() != '+' && text.front() != '-');
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The whole of text as a decimal number of at most nine digits.
std::int32_t DigitsValue(std::string_view text) {
  std::int32_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first == 0 || first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

bool ParseReal(std::string_view text, double& value) {
  text = TrimBlanks(text);
  if (!DropPlus(text) || text.empty()) return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view text, bool blankIsZero, std::int32_t& value) {
  text = TrimBlanks(text);
  if (text.empty()) {
    if (blankIsZero) value = 0;
    return blankIsZero;
  }
  if (!DropPlus(text) || text.empty()) return false;
  std::int32_t parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

bool ParseCatalog(std::string_view text, std::int32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (text.size() == 5 && !IsDigit(text.front()) && AllDigits(text.substr(1))) {
    const char* letter = std::strchr(kAlpha5Letters, text.front());
    if (letter == nullptr || text.front() == '\0') return false;
    value = static_cast<std::int32_t>(letter - kAlpha5Letters + 10) * 10000 +
            DigitsValue(text.substr(1));
    return true;
  }
  if (!AllDigits(text) || text.size() > 9) return false;
  value = DigitsValue(text);
  return true;
}

std::uint16_t YearOfTwoDigits(std::int32_t twoDigits) {
  return satdb::RealEpochYear(static_cast<std::uint16_t>(1900 + twoDigits));
}

}  // namespace satdat
