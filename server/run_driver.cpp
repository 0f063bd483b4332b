// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the server: one incoming message answered into the import file.
#include "server/run_driver.h"

#include <string>

#include "bbs/config.h"
#include "bbs/fbb_conf.h"
#include "bbs/message_header.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/folder.h"
#include "platform/path_facts.h"
#include "platform/program.h"
#include "platform/terminal.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"
#include "server/config_check.h"
#include "server/follow_ups.h"
#include "server/interpreter.h"
#include "server/run_files.h"
#include "server/setup.h"
#include "server/usage_screen.h"

#ifndef KEPSRV_ELEMENTS_FILE
#define KEPSRV_ELEMENTS_FILE "/usr/share/kepsrv/AMATEUR.XML"
#endif

namespace server {
namespace {

enum class LoopEnd { endOfMessage, overflow };

// Feeds the body to the interpreter until an end line, the end of the text or an overflow.
// A line read past the end of the text is never interpreted.
LoopEnd AnswerBody(platform::TextReader& message, bbs::FirstBodyLine body, LineContext& context) {
  context.line = std::move(body.text);
  bool haveLine = body.read;
  for (;;) {
    if (!haveLine) return LoopEnd::endOfMessage;
    context.state.foundCount = 0;
    if (InterpretLine(context)) return LoopEnd::endOfMessage;
    haveLine = platform::ReadTextLine(message, context.line) == platform::LineRead::line;
    if (bbs::Exceeds(context.state.replySize, context.state.maxReplySize)) {
      return LoopEnd::overflow;
    }
  }
}

void CloseReply(LoopEnd end, const RunState& state, bbs::ReplyWriter& reply, common::RunLog& log) {
  if (state.unknownCommands > kUnknownCommandsLogged) {
    common::LogLine(log, {"Unknown commands not logged: ",
                          std::to_string(state.unknownCommands - kUnknownCommandsLogged), "."});
  }
  if (end == LoopEnd::endOfMessage) {
    common::LogLine(log, {"End of message."});
    return;
  }
  bbs::WriteLine(reply, "");
  bbs::WriteLine(reply, "Remaining lines not processed, reply too large.");
  common::LogLine(log, {"Reply overflow, rest of message ignored."});
}

// Exit codes as FBB reads them: 0 the request is done and deleted; anything but 0 and 10
// deletes it too and sends the sysop "*** SERVER ERROR ***".
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A message file that is one of the server's own files would be read while it grows: own
// tells whether it is.
bool IsOwnFile(RunFiles& files, bool own, const char* parameter) {
  if (!own) return false;
  common::LogLine(files.log, {"ERROR: Source file ", parameter, " is the server's own file."});
  return true;
}

// The reply and the follow-ups, once the files of the answer are open; false when a message
// could not be written whole.
bool SendAnswers(const bbs::ServerConfig& config, RunFiles& files) {
  std::string callsign = config.callsign;
  std::string replyHeader;
  bbs::FirstBodyLine body =
      bbs::StartReply(files.message, files.reply, callsign, replyHeader, files.log);
  RunState state;
  state.maxReplySize = config.maxReplySize;
  std::string line;
  LineContext context{line,
                      state,
                      files.database,
                      {files.reply, state.replySize},
                      files.log,
                      config.extensions,
                      platform::JulianNow()};
  CloseReply(AnswerBody(files.message, std::move(body), context), state, files.reply, files.log);
  Addressing to{replyHeader, callsign, config.importPath};
  WriteTrailer(files.reply, callsign);
  bool whole = SendWhole(files.reply, to, files.log);
  if (state.helpRequested) whole = SendHelp(files.help, files.reply, to, files.log) && whole;
  if (state.listRequested) {
    whole = SendSatelliteList(files.database, files.reply, to, state, files.log) && whole;
  }
  if (bbs::CallsignSignsOnFbb(callsign)) return whole;
  common::LogLine(files.log, {"ERROR: Callsign ", callsign,
                              " cannot sign messages on FBB (at most six letters and digits)."});
  return false;
}

// A reply appended to a file of the server's own folder is a reply FBB never reads (unless
// its import key names that very file): the log says where it went, as a full path.
void LogReplyInServerFolder(const platform::ResolvedPath& import, common::RunLog& log) {
  if (import.text.empty() || import.text[0] == '/') return;
  const std::string here = platform::CurrentFolder();
  const std::string full = platform::FullPath(import, here);
  if (!bbs::InServerFolder(full, here)) return;
  common::LogLine(log, {"Reply appended to ", full});
}

// The BBS's configuration: FBBCONF's, else the daemon's default; true when FBBCONF named it.
bool FbbConfPath(std::string& path) {
  if (platform::EnvironmentValue("FBBCONF", path) && !path.empty()) return true;
  path = bbs::kFbbConfDefault;
  return false;
}

// FBB reads replies from its import key's file only: a run that appends to another says so,
// every run, whenever fbb.conf can be read.
void LogImportNotFbbs(const std::string& importPath, common::RunLog& log) {
  std::string path;
  (void)FbbConfPath(path);
  std::string fbbImport;
  std::string reason;
  if (!bbs::ReadImportPath(path, fbbImport, reason) || importPath == fbbImport) return;
  common::LogLine(log,
                  {"ERROR: Import file ", importPath, " is not ", path, "'s import ",
                   bbs::ShownValue(fbbImport), ": FBB will not read the replies appended there."});
}

// The message answered with the configuration read; the exit code.
int AnswerConfigured(RunFiles& files, const bbs::ServerConfig& config, const char* parameter) {
  const AnswerPaths paths = ResolveAnswerPaths(config);
  if (IsOwnFile(files, platform::IsSameFile(files.message, paths.import), parameter)) {
    return kExitFailed;
  }
  if (!OpenDatabaseFile(config, files)) return kExitFailed;
  const satdb::Demand demand =
      DemandOfMessage(files.message, files.databaseFile.size, config.extensions);
  if (!OpenAnswerFiles(config, paths, demand, files)) return kExitFailed;
  const bool whole = SendAnswers(config, files);
  LogReplyInServerFolder(paths.import, files.log);
  return whole ? kExitDone : kExitFailed;
}

// One message answered, its file open; the exit code. A run that failed says too when its
// import file is not the BBS's.
int AnswerMessage(RunFiles& files, const char* parameter) {
  if (IsOwnFile(files, platform::IsSameFile(files.message, files.log.file), parameter)) {
    return kExitFailed;
  }
  bbs::ServerConfig config;
  LoadConfig(files.log, config);
  const int exitCode = AnswerConfigured(files, config, parameter);
  LogImportNotFbbs(config.importPath, files.log);
  return exitCode;
}

// A short option stands for its long one only where no message file has that name.
bool IsOption(const std::string& parameter, const char* longOption, const char* shortOption) {
  if (parameter == longOption) return true;
  return parameter == shortOption &&
         platform::LookAt(platform::ResolveDosPath(parameter)).kind == platform::PathKind::missing;
}

// --help and --version answer at once and touch no file.
bool AnswerOption(const std::string& option) {
  if (IsOption(option, "--help", "-h")) {
    PrintUsageText();
    return true;
  }
  if (IsOption(option, "--version", "-V")) {
    PrintVersion();
    return true;
  }
  return false;
}

// The element sets installed with kepsrv: KEPSRV_ELEMENTS's, else those of the installation.
std::string ElementsPath() {
  std::string path;
  if (platform::EnvironmentValue("KEPSRV_ELEMENTS", path) && !path.empty()) return path;
  return KEPSRV_ELEMENTS_FILE;
}

bool EnterFolder(const char* folder) {
  std::string reason;
  if (folder == nullptr || platform::ChangeFolder(folder, reason)) return true;
  platform::PrintLines({std::string("ERROR: folder ") + folder + ": " + reason});
  return false;
}

// The findings of the current directory on standard output; the exit code 0 when a run there
// would answer and deliver.
int PrintCheck() {
  CheckContext context;
  context.fbbConfFromEnvironment = FbbConfPath(context.fbbConfPath);
  context.now = platform::JulianNow();
  context.elementsPath = ElementsPath();
  const std::vector<Finding> findings = CheckServerFolder(context);
  std::vector<std::string> lines;
  std::size_t errors = 0;
  for (const Finding& finding : findings) {
    lines.push_back(FindingLine(finding));
    if (finding.verdict == Verdict::error) ++errors;
  }
  const std::string here = platform::CurrentFolder();
  lines.push_back(errors == 0 ? "A run in " + here + " would answer and deliver its replies."
                              : "A run in " + here +
                                    " would not answer, or its replies would not reach the "
                                    "users: " +
                                    std::to_string(errors) + " ERROR line" +
                                    (errors == 1 ? "" : "s") + " above.");
  platform::PrintLines(lines);
  return RunWouldDeliver(findings) ? kExitDone : kExitFailed;
}

// kepsrv --check [FOLDER]: no file is written, not even the run log.
int CheckFolder(const char* folder) { return EnterFolder(folder) ? PrintCheck() : kExitFailed; }

// satdat beside this program's own file, else the one on PATH.
std::string SatdatProgram() {
  const std::string folder = platform::OwnProgramFolder();
  const std::string beside = (folder == "/" ? "" : folder) + "/satdat";
  return !folder.empty() && platform::IsRunnable(beside) ? beside : std::string("satdat");
}

// kepsrv --setup [--dry-run] [--remove] [FOLDER]: what it did, then what --check finds in
// the folder it set up (FOLDER, else fbb.conf's sdir or the current one) and its exit code (1
// when a step failed); --remove ends after its one change.
int SetUpFolder(int argc, const char* const* argv) {
  SetupContext context;
  const char* folder = nullptr;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--dry-run") {
      context.dryRun = true;
    } else if (word == "--remove") {
      context.remove = true;
    } else if (folder == nullptr && word.rfind("--", 0) != 0) {
      folder = argv[i];
    } else {
      platform::PrintError("kepsrv: usage: kepsrv --setup [--dry-run] [--remove] [FOLDER]");
      return kExitUsage;
    }
  }
  if (!EnterFolder(folder)) return kExitFailed;
  context.folderGiven = folder != nullptr;
  context.fbbConfFromEnvironment = FbbConfPath(context.fbbConfPath);
  context.elementsPath = ElementsPath();
  context.satdatProgram = SatdatProgram();
  const SetupOutcome outcome = SetUpServerFolder(context);
  platform::PrintLines(outcome.lines);
  if (outcome.fatal) return kExitFailed;
  if (context.remove) return outcome.failed ? kExitFailed : kExitDone;
  const int checked = PrintCheck();
  return outcome.failed ? kExitFailed : checked;
}

}  // namespace

satdb::Demand DemandOfMessage(platform::TextReader& message, std::size_t databaseSize,
                              const bbs::ExtendedSettings& extensions) {
  const satdb::Demand everything;
  if (message.size >= databaseSize || !platform::ReadAhead(message, databaseSize)) {
    return everything;
  }
  platform::TextReader ahead = platform::LinesAhead(message);
  satdb::Demand demand = satdb::DemandOfSearches();
  std::string line;
  for (;;) {
    switch (platform::ReadTextLine(ahead, line)) {
      case platform::LineRead::line: AddLineDemand(line, extensions, demand); break;
      case platform::LineRead::ended: return demand;
      case platform::LineRead::failed: return everything;
    }
    if (demand.allRecords && demand.allKeys) return demand;
  }
}

int RunServer(int argc, const char* const* argv) {
  if ((argc == 2 || argc == 3) && std::string(argv[1]) == "--check") {
    return CheckFolder(argc == 3 ? argv[2] : nullptr);
  }
  if (argc >= 2 && std::string(argv[1]) == "--setup") return SetUpFolder(argc, argv);
  if (argc != 2) {
    ShowUsage();
    return kExitUsage;
  }
  if (AnswerOption(argv[1])) return kExitDone;
  int exitCode = kExitFailed;
  platform::ResolvedPath messagePath;
  {
    RunFiles files;  // every file it opens is closed once as it goes out of scope
    if (OpenRunLog(files) && OpenMessage(files, argv[1])) exitCode = AnswerMessage(files, argv[1]);
    messagePath = files.messagePath;
  }
  // FBB leaves erasing its temporary file to the server; a failed run keeps it for the
  // sysop to look at, and a message file of any other name is the sysop's own.
  if (exitCode == kExitDone && bbs::IsBbsTemporaryFile(argv[1])) {
    platform::RemoveFile(messagePath.text);
  }
  return exitCode;
}

}  // namespace server
