// SPDX-License-Identifier: GPL-2.0-or-later
// Every file of one run, opened here and nowhere else, each through its path resolved once,
// and closed once by its owner in RunFiles when the run ends, whichever way it ends.
//
//   file          opened by         a failure
//   KEPSRV.LOG    OpenRunLog        ends the run, said on standard output
//   the message   OpenMessage       logged; ends the run
//   KEPSRV.CFG    LoadConfig        logged; the defaults are taken (read and closed at once)
//   SATEL.DAT     OpenDatabaseFile  logged; ends the run (read by OpenAnswerFiles, then closed)
//   MAIL.IN       OpenAnswerFiles   logged; ends the run
//   KEPSRV.HLP    OpenAnswerFiles   logged; ends the run
#pragma once

#include <string>

#include "bbs/config.h"
#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "platform/dos_path.h"
#include "platform/file_image.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"

namespace server {

inline constexpr char kLogFile[] = "KEPSRV.LOG";
inline constexpr char kConfigFile[] = "KEPSRV.CFG";

struct RunFiles {
  common::RunLog log;
  platform::ResolvedPath messagePath;
  platform::TextReader message;
  platform::ReadOnlyFile databaseFile;  // open until the database is read from it
  satdb::Database database;             // read once: no file stays open for it
  bbs::ReplyWriter reply;
  platform::TextReader help;  // read from its start when the help text is asked for
};

// The paths of KEPSRV.CFG's files that are named before they are opened, each resolved once
// for the run: the import file, which the message must not be and which is opened only once
// the database has been read. The database and the help file are opened as their DOS paths
// are written, and resolved only where that opens nothing (see platform::OpenDosPath).
struct AnswerPaths {
  platform::ResolvedPath import;
};

AnswerPaths ResolveAnswerPaths(const bbs::ServerConfig& config);

// Opens the run log, starting this run's lines after an empty line; false when it can be
// neither appended to nor created, which is then written to standard output.
[[nodiscard]] bool OpenRunLog(RunFiles& files);

// Opens the incoming message; false, logged, when it cannot be.
[[nodiscard]] bool OpenMessage(RunFiles& files, const std::string& path);

// Opens KEPSRV.CFG in the current directory into file and reads its five values into config;
// when it cannot be opened, config takes the defaults and the result is false. On true, file
// stands at the lines after the five values.
[[nodiscard]] bool OpenConfig(platform::TextReader& file, bbs::ServerConfig& config);

// Reads KEPSRV.CFG from the current directory, or takes the defaults and logs why.
void LoadConfig(common::RunLog& log, bbs::ServerConfig& config);

// Opens the database that config names, its size then known; false, logged, when it cannot
// be opened or is not a regular file.
[[nodiscard]] bool OpenDatabaseFile(const bbs::ServerConfig& config, RunFiles& files);

// Reads the database from its open file, keeping what demand asks of it, and closes the file,
// then opens the import file and the help file. On false the first that failed has been
// logged and the run must end.
[[nodiscard]] bool OpenAnswerFiles(const bbs::ServerConfig& config, const AnswerPaths& paths,
                                   const satdb::Demand& demand, RunFiles& files);

}  // namespace server
