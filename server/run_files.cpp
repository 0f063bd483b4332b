// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of one run, opened here and nowhere else.
#include "server/run_files.h"

#include "platform/dos_path.h"
#include "platform/path_facts.h"
#include "platform/terminal.h"
#include "server/interpreter.h"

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

// What the message will ask of the database, from its lines read again from the start (the
// head's lines among them, which can only add to it). Every record when the message file is
// not smaller than the database, so that looking at it first never costs more than it saves,
// and when it cannot be read again as the file that is open or a read fails.
satdb::Demand DemandOfMessage(const RunFiles& files, const std::string& path,
                              const bbs::ServerConfig& config) {
  const satdb::Demand everything;
  const platform::PathFacts database =
      platform::LookAt(platform::ResolveDosPath(config.databasePath));
  const platform::PathFacts message = platform::LookAt(platform::ResolveDosPath(path));
  if (database.kind != platform::PathKind::regular || message.size >= database.size) {
    return everything;
  }
  platform::TextReader again;
  if (!platform::OpenTextReader(again, path) || !platform::IsSameFile(files.message, path)) {
    return everything;
  }
  satdb::Demand demand = satdb::DemandOfSearches();
  std::string line;
  for (;;) {
    switch (platform::ReadTextLine(again, line)) {
      case platform::LineRead::line: AddLineDemand(line, config.extensions, demand); break;
      case platform::LineRead::ended: return demand;
      case platform::LineRead::failed: return everything;
    }
    if (demand.everything) return demand;
  }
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

bool OpenAnswerFiles(const bbs::ServerConfig& config, const std::string& messagePath,
                     RunFiles& files) {
  const satdb::Demand demand = DemandOfMessage(files, messagePath, config);
  if (!satdb::LoadDatabase(config.databasePath, files.database, demand)) {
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
