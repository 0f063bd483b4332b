// SPDX-License-Identifier: GPL-2.0-or-later
// KEPSRV.CFG: the five positional values, read from the open file.
#include "bbs/config.h"

#include "common/text_rules.h"

namespace bbs {
namespace {

// Reads the start of KEPSRV.CFG by position: NextConfigLine skips comment lines, and the other
// readers take their text from it, so each call uses up one significant line. ReadConfig must
// therefore keep its five assignments in file order. It leaves the extensions untouched and the
// file standing after the fifth value.
constexpr unsigned char kPoundSign = 156;
constexpr std::uint8_t kNumberColumns = 15;
constexpr std::size_t kNumberDigitsMax = 9;

}  // namespace

bool IsConfigComment(std::string_view line) {
  const std::string_view text = common::TrimLeft(line);
  if (text.empty()) return false;
  unsigned char c = static_cast<unsigned char>(text.front());
  return c == '#' || c == ';' || c == kPoundSign;
}

ServerConfig DefaultConfig() {
  return {"SYSTEM\\SAT\\SATEL.DAT", "MAIL.IN", "KEPSRV.HLP", "KEPSRV", kDefaultMaxReplySize, {}};
}

std::string NextConfigLine(platform::TextReader& file) {
  std::string line;
  for (;;) {
    platform::LineRead read = platform::ReadTextLine(file, line);
    // Returned at once, without the comment test, so the leading ";" does not make the loop skip
    // it.
    if (read == platform::LineRead::failed) return ";*** " + std::to_string(file.error);
    if (read == platform::LineRead::ended) return {};
    std::string_view text = common::TrimLeft(line);
    if (!IsConfigComment(text)) return std::string(common::TrimRight(text));
  }
}

std::string ConfigText(platform::TextReader& file, std::uint8_t n) {
  return NextConfigLine(file).substr(0, n);
}

std::int32_t ConfigNumber(platform::TextReader& file, std::int32_t fallback) {
  std::string digits;
  // The cut to 15 characters comes first, so commas use up columns: "4,567" is five columns and
  // becomes 4567. The text of a failed read is no number and gives the fallback.
  for (char c : ConfigText(file, kNumberColumns)) {
    if (c != ',') digits += c;
  }
  std::uint32_t value = 0;
  if (digits.size() > kNumberDigitsMax || !common::ParseUnsigned(digits, value)) return fallback;
  return static_cast<std::int32_t>(value);  // nine digits at most: within 32 bits
}

void ReadConfig(platform::TextReader& file, ServerConfig& config) {
  config.databasePath = NextConfigLine(file);
  config.importPath = NextConfigLine(file);
  config.helpPath = NextConfigLine(file);
  config.callsign = NextConfigLine(file);
  config.maxReplySize = ConfigNumber(file, kDefaultMaxReplySize);
}

}  // namespace bbs
