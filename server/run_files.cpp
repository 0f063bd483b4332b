// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of one run, opened here and nowhere else.
#include "server/run_files.h"

#include "platform/path_facts.h"
#include "platform/terminal.h"

namespace server {
namespace {

// The line after a fatal error's line: "Path tried: " + the full path + ": " + why opening it
// as mode fails now, in the system's words.
void LogPathTried(common::RunLog& log, const std::string& dosPath, platform::OpenFor mode) {
  if (dosPath.empty()) {
    common::LogLine(log, {"Path tried: none, the value is empty."});
    return;
  }
  const std::string reason = platform::WhyNotOpened(dosPath, mode);
  // A file that opens when looked at again was there too late, or is not what the run needs
  // for a reason found only after the open (a database that is no file of records).
  common::LogLine(log, {"Path tried: ", platform::FullPath(dosPath), ": ",
                        reason.empty() ? "it opens now, but did not open for the run" : reason});
}

}  // namespace

bool OpenRunLog(RunFiles& files) {
  switch (platform::OpenForAppend(files.log.file, kLogFile)) {
    case platform::AppendOpen::opened: common::LogEmptyLine(files.log); return true;
    case platform::AppendOpen::created:
      common::LogLine(files.log, {"Created KEPSRV log."});
      common::LogEmptyLine(files.log);
      return true;
    case platform::AppendOpen::failed: break;
  }
  platform::WriteStdout("ERROR 1: Can't create logfile KEPSRV.LOG\r\n");
  return false;
}

bool OpenMessage(RunFiles& files, const std::string& path) {
  if (platform::OpenTextReader(files.message, path)) return true;
  common::LogLine(files.log, {"ERROR: Can't find source file ", path});
  LogPathTried(files.log, path, platform::OpenFor::reading);
  return false;
}

void LoadConfig(common::RunLog& log, bbs::ServerConfig& config) {
  platform::TextReader file;
  if (!platform::OpenTextReader(file, kConfigFile)) {
    common::LogLine(log, {"ERROR: Can't read configuration file, assuming defaults."});
    config = bbs::DefaultConfig();
    return;
  }
  bbs::ReadConfig(file, config);
  bbs::ReadExtendedSettings(file, log, config.extensions);
}

bool OpenAnswerFiles(const bbs::ServerConfig& config, RunFiles& files) {
  if (!satdb::LoadDatabase(config.databasePath, files.database)) {
    common::LogLine(files.log, {"ERROR: Can't locate satellite database file."});
    LogPathTried(files.log, config.databasePath, platform::OpenFor::records);
    return false;
  }
  if (platform::OpenForAppend(files.reply.file, config.importPath) ==
      platform::AppendOpen::failed) {
    common::LogLine(files.log, {"ERROR: Can't create target file ", config.importPath});
    LogPathTried(files.log, config.importPath, platform::OpenFor::appending);
    return false;
  }
  if (!platform::OpenTextReader(files.help, config.helpPath)) {
    common::LogLine(files.log, {"ERROR: Can't locate server help text ", config.helpPath});
    LogPathTried(files.log, config.helpPath, platform::OpenFor::reading);
    return false;
  }
  return true;
}

}  // namespace server
