// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of one run, opened and closed here and nowhere else, each once.
#include "server/run_files.h"

#include "platform/terminal.h"

namespace server {
namespace {

constexpr char kConfigFile[] = "KEPSRV.CFG";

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
  platform::CloseTextReader(file);
}

bool OpenAnswerFiles(const bbs::ServerConfig& config, RunFiles& files) {
  if (!satdb::OpenDatabase(files.database, config.databasePath)) {
    common::LogLine(files.log, {"ERROR: Can't locate satellite database file."});
    return false;
  }
  if (platform::OpenForAppend(files.reply.file, config.importPath) ==
      platform::AppendOpen::failed) {
    common::LogLine(files.log, {"ERROR: Can't create target file ", config.importPath});
    return false;
  }
  if (!platform::OpenTextReader(files.help, config.helpPath)) {
    common::LogLine(files.log, {"ERROR: Can't locate server help text ", config.helpPath});
    return false;
  }
  return true;
}

void CloseRunFiles(RunFiles& files) {
  platform::CloseTextReader(files.help);
  platform::CloseAppender(files.reply.file);
  satdb::CloseDatabase(files.database);
  platform::CloseTextReader(files.message);
  common::CloseRunLog(files.log);
}

}  // namespace server
