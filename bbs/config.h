// SPDX-License-Identifier: GPL-2.0-or-later
// KEPSRV.CFG: the five positional values, read from the open file.
//
//   # value            default
//   1 databasePath     SYSTEM\SAT\SATEL.DAT
//   2 importPath       MAIL.IN
//   3 helpPath         KEPSRV.HLP
//   4 callsign         KEPSRV
//   5 maxReplySize     4567
// Lines whose first character after blanks is "#", ";" or 156 are comments; every other
// line, an empty one included, gives the next value, trimmed of blanks. The lines after the
// fifth value may hold extended settings (bbs/extended_settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bbs/extended_settings.h"
#include "platform/text_reader.h"

namespace bbs {

struct ServerConfig {
  std::string databasePath;
  std::string importPath;
  std::string helpPath;
  std::string callsign;
  std::int32_t maxReplySize = 0;
  ExtendedSettings extensions;  // read by ReadExtendedSettings after the five values
};

constexpr std::int32_t kDefaultMaxReplySize = 4567;

ServerConfig DefaultConfig();

// True when the line is a comment: its first character after blanks is "#", ";" or 156.
bool IsConfigComment(std::string_view line);

// The value of the next significant line; empty when the file ends first; ";*** " and the
// error number when a read fails.
std::string NextConfigLine(platform::TextReader& file);

// The first n characters of NextConfigLine.
std::string ConfigText(platform::TextReader& file, std::uint8_t n);

// The number on the next significant line (its first 15 characters, commas removed, 1 to 9
// decimal digits), or fallback.
std::int32_t ConfigNumber(platform::TextReader& file, std::int32_t fallback);

// The five values from the open file, in their order: the three paths and the callsign as
// NextConfigLine gives them, the size as ConfigNumber with the default as its fallback.
void ReadConfig(platform::TextReader& file, ServerConfig& config);

}  // namespace bbs
