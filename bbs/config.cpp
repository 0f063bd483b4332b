// SPDX-License-Identifier: GPL-2.0-or-later
// KEPSRV.CFG: the five positional values, and the opening of the files the run needs.
#include "bbs/config.h"

namespace bbs {
namespace {

constexpr char kConfigFile[] = "KEPSRV.CFG";
constexpr unsigned char kPoundSign = 156;
constexpr std::uint8_t kNumberColumns = 15;
constexpr std::size_t kNumberDigitsMax = 9;

bool IsComment(const std::string& line, std::size_t first) {
  if (first >= line.size()) return false;
  unsigned char c = static_cast<unsigned char>(line[first]);
  return c == '#' || c == ';' || c == kPoundSign;
}

std::string TrimBlanks(const std::string& line) {
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::size_t last = line.find_last_not_of(' ');
  return line.substr(first, last - first + 1);
}

}  // namespace

ServerConfig DefaultConfig() {
  return {"SYSTEM\\SAT\\SATEL.DAT", "MAIL.IN", "KEPSRV.HLP", "KEPSRV", kDefaultMaxReplySize};
}

std::string NextConfigLine(platform::TextReader& file) {
  std::string line;
  for (;;) {
    platform::LineRead read = platform::ReadTextLine(file, line);
    if (read == platform::LineRead::failed) return ";*** " + std::to_string(file.error);
    if (read == platform::LineRead::ended) return {};
    std::size_t first = line.find_first_not_of(' ');
    if (!IsComment(line, first == std::string::npos ? line.size() : first)) {
      return TrimBlanks(line);
    }
  }
}

std::string ConfigText(platform::TextReader& file, std::uint8_t n) {
  return NextConfigLine(file).substr(0, n);
}

std::int32_t ConfigNumber(platform::TextReader& file, std::int32_t fallback) {
  std::string digits;
  for (char c : ConfigText(file, kNumberColumns)) {
    if (c != ',') digits += c;
  }
  if (digits.empty() || digits.size() > kNumberDigitsMax) return fallback;
  std::int32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {

// Fills config from KEPSRV.CFG; false when the file cannot be opened.
bool ReadConfigFile(ServerConfig& config) {
  platform::TextReader file;
  if (!platform::OpenTextReader(file, kConfigFile)) return false;
  config.databasePath = NextConfigLine(file);
  config.importPath = NextConfigLine(file);
  config.helpPath = NextConfigLine(file);
  config.callsign = NextConfigLine(file);
  config.maxReplySize = ConfigNumber(file, kDefaultMaxReplySize);
  platform::CloseTextReader(file);
  return true;
}

}  // namespace

void LoadConfig(common::RunLog& log, ServerConfig& config) {
  if (!ReadConfigFile(config)) {
    common::LogLine(log, {"ERROR: Can't read configuration file, assuming defaults."});
    config = DefaultConfig();
  }
}

bool ReadConfig(common::RunLog& log, ServerConfig& config, RunFiles& files) {
  LoadConfig(log, config);
  return OpenRunFiles(log, config, files);
}

bool OpenRunFiles(common::RunLog& log, const ServerConfig& config, RunFiles& files) {
  if (!satdb::OpenDatabase(files.database, config.databasePath)) {
    common::LogLine(log, {"ERROR: Can't locate satellite database file."});
    return false;
  }
  if (platform::OpenForAppend(files.reply.file, config.importPath) ==
      platform::AppendOpen::failed) {
    common::LogLine(log, {"ERROR: Can't create target file ", config.importPath});
    satdb::CloseDatabase(files.database);
    return false;
  }
  if (!platform::OpenTextReader(files.help, config.helpPath)) {
    common::LogLine(log, {"ERROR: Can't locate server help text ", config.helpPath});
    platform::CloseAppender(files.reply.file);
    satdb::CloseDatabase(files.database);
    return false;
  }
  return true;
}

}  // namespace bbs
