// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of element set text: trimmed columns, numbers, catalog numbers and epoch years.
#include "formats/keps_fields.h"

#include <charconv>
#include <cmath>

#include "common/text_rules.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

// text without one leading "+", which from_chars does not take; false for a sign after it.
bool DropPlus(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return text.empty() || (text.front() != '+' && text.front() != '-');
}

// The whole of text, digits only, as a decimal number of at most nine digits.
std::int32_t DigitsValue(std::string_view text) {
  std::uint32_t value = 0;
  (void)common::ParseUnsigned(text, value);
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
  if (first == 0 || first > line.size() || last < first) return {};
  return line.substr(first - 1, last - first + 1);
}

bool ParseReal(std::string_view text, double& value) {
  text = common::Trim(text, common::kBlankOrTab);
  if (!DropPlus(text) || text.empty()) return false;
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseInteger(std::string_view text, bool blankIsZero, std::int32_t& value) {
  text = common::Trim(text, common::kBlankOrTab);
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
  text = common::TrimLeft(text);
  if (text.size() == 5 && !common::IsDigit(text.front()) && common::AllDigits(text.substr(1))) {
    int leading = common::Alpha5Leading(text.front());
    if (leading < 0) return false;
    value = static_cast<std::int32_t>(leading) * 10000 + DigitsValue(text.substr(1));
    return true;
  }
  if (!common::AllDigits(text) || text.size() > 9) return false;
  value = DigitsValue(text);
  return true;
}

std::uint16_t YearOfTwoDigits(std::int32_t twoDigits) {
  return satdb::RealEpochYear(static_cast<std::uint16_t>(1900 + twoDigits));
}

}  // namespace formats
