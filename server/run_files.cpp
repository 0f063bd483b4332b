// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of one run, opened here and nowhere else.
#include "server/run_files.h"

#include "platform/dos_path.h"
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

AnswerPaths ResolveAnswerPaths(const bbs::ServerConfig& config) {
  return {platform::ResolvePath(config.importPath)};
}

bool OpenMessage(RunFiles& files, const std::string& path) {
  if (platform::OpenTextReader(files.message, path, files.messagePath)) return true;
  common::LogLine(files.log, {"ERROR: Can't find source file ", path});
  LogPathTried(files.log, path, platform::OpenFor::reading);
  return false;
}

bool OpenConfig(platform::TextReader& file, bbs::ServerConfig& config) {
  if (!platform::OpenTextReader(file, kConfigFile)) {
    config = bbs::DefaultConfig();
    return false;
  }
  bbs::ReadConfig(file, config);
  return true;
}

void LoadConfig(common::RunLog& log, bbs::ServerConfig& config) {
  platform::TextReader file;
  if (!OpenConfig(file, config)) {
    common::LogLine(log, {"ERROR: Can't read configuration file, assuming defaults."});
    return;
  }
  bbs::ReadExtendedSettings(file, log, config.extensions);
}

namespace {

void LogNoDatabase(const bbs::ServerConfig& config, common::RunLog& log) {
  common::LogLine(log, {"ERROR: Can't locate satellite database file."});
  LogPathTried(log, config.databasePath, platform::OpenFor::records);
}

}  // namespace

bool OpenDatabaseFile(const bbs::ServerConfig& config, RunFiles& files) {
  if (platform::OpenReadOnly(files.databaseFile, config.databasePath)) return true;
  LogNoDatabase(config, files.log);
  return false;
}

bool OpenAnswerFiles(const bbs::ServerConfig& config, const AnswerPaths& paths,
                     const satdb::Demand& demand, RunFiles& files) {
  const bool loaded = satdb::LoadDatabase(files.databaseFile, demand, files.database);
  platform::CloseReadOnly(files.databaseFile);
  if (!loaded) {
    LogNoDatabase(config, files.log);
    return false;
  }
  // Every message is written into a stretch made for it (see bbs::SendMessage).
  if (platform::OpenForAppend(files.reply.file, paths.import, platform::AppendWrites::atOffsets) ==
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
