// SPDX-License-Identifier: GPL-2.0-or-later
// KEPSRV.CFG: the five positional values, and the opening of the files the run needs.
//
//   # value            default
//   1 databasePath     SYSTEM\SAT\SATEL.DAT
//   2 importPath       MAIL.IN
//   3 helpPath         KEPSRV.HLP
//   4 callsign         KEPSRV
//   5 maxReplySize     4567
// Lines whose first character after blanks is "#", ";" or 156 are comments; every other
// line, an empty one included, gives the next value, trimmed of blanks.
#pragma once

#include <cstdint>
#include <string>

#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"

namespace bbs {

struct ServerConfig {
  std::string databasePath;
  std::string importPath;
  std::string helpPath;
  std::string callsign;
  std::int32_t maxReplySize = 0;
};

constexpr std::int32_t kDefaultMaxReplySize = 4567;

ServerConfig DefaultConfig();

// The files that ReadConfig opens and the run driver owns from then on.
struct RunFiles {
  satdb::SatDatabase database;
  ReplyWriter reply;
  platform::TextReader help;
};

// The value of the next significant line; empty when the file ends first; ";*** " and the
// error number when a read fails.
std::string NextConfigLine(platform::TextReader& file);

// The first n characters of NextConfigLine.
std::string ConfigText(platform::TextReader& file, std::uint8_t n);

// The number on the next significant line (its first 15 characters, commas removed, 1 to 9
// decimal digits), or fallback.
std::int32_t ConfigNumber(platform::TextReader& file, std::int32_t fallback);

// Reads KEPSRV.CFG from the current directory, or takes the defaults and logs why.
void LoadConfig(common::RunLog& log, ServerConfig& config);

// Opens the database, the import file and the help file that config names. On false the
// reason has been logged, every file it opened is closed again, and the run must end.
[[nodiscard]] bool OpenRunFiles(common::RunLog& log, const ServerConfig& config, RunFiles& files);

// LoadConfig, then OpenRunFiles.
[[nodiscard]] bool ReadConfig(common::RunLog& log, ServerConfig& config, RunFiles& files);

}  // namespace bbs
