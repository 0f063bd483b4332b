// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the server: one incoming message answered into the import file.
#include "server/run_driver.h"

#include <string>

#include "bbs/config.h"
#include "bbs/message_header.h"
#include "common/run_log.h"
#include "platform/terminal.h"
#include "platform/text_reader.h"
#include "server/follow_ups.h"
#include "server/interpreter.h"
#include "server/usage_screen.h"

namespace server {
namespace {

constexpr char kLogFile[] = "KEPSRV.LOG";

// Opens the run log, starting this run's lines after an empty line; false when it can be
// neither appended to nor created.
bool OpenRunLog(common::RunLog& log) {
  switch (platform::OpenForAppend(log.file, kLogFile)) {
    case platform::AppendOpen::opened:
      common::LogEmptyLine(log);
      return true;
    case platform::AppendOpen::created:
      common::LogLine(log, {"Created KEPSRV log."});
      common::LogEmptyLine(log);
      return true;
    case platform::AppendOpen::failed:
      break;
  }
  platform::WriteStdout("ERROR 1: Can't create logfile KEPSRV.LOG\r\n");
  return false;
}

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

void CloseReply(LoopEnd end, const RunState& state, bbs::ReplyWriter& reply,
                common::RunLog& log) {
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

// A message file that is one of the server's own files would be read while it grows.
bool IsOwnFile(platform::TextReader& message, const std::string& path, const char* parameter,
               common::RunLog& log) {
  if (!platform::IsSameFile(message, path)) return false;
  common::LogLine(log, {"ERROR: Source file ", parameter, " is the server's own file."});
  return true;
}

// The reply and the follow-ups; false when a message could not be written whole.
bool SendAnswers(platform::TextReader& message, const bbs::ServerConfig& config,
                 bbs::RunFiles& files, common::RunLog& log) {
  std::string callsign = config.callsign;
  std::string replyHeader;
  bbs::FirstBodyLine body = bbs::StartReply(message, files.reply, callsign, replyHeader, log);
  RunState state;
  state.maxReplySize = config.maxReplySize;
  std::string line;
  satdb::SatRecord record;
  LineContext context{line, state, files.database, files.reply, log, record};
  CloseReply(AnswerBody(message, std::move(body), context), state, files.reply, log);
  Addressing to{replyHeader, callsign, config.importPath};
  WriteTrailer(files.reply, callsign);
  bool whole = SendWhole(files.reply, to, log);
  platform::CloseTextReader(message);
  if (state.helpRequested) whole = SendHelp(config.helpPath, files.reply, to, log) && whole;
  platform::CloseTextReader(files.help);
  if (state.listRequested) {
    whole = SendSatelliteList(files.database, files.reply, to, state, log) && whole;
  }
  if (bbs::CallsignSignsOnFbb(callsign)) return whole;
  common::LogLine(log, {"ERROR: Callsign ", callsign,
                        " cannot sign messages on FBB (at most six letters and digits)."});
  return false;
}

// One message answered; the exit code.
int AnswerMessage(common::RunLog& log, platform::TextReader& message, const char* parameter) {
  if (IsOwnFile(message, kLogFile, parameter, log)) return kExitFailed;
  bbs::ServerConfig config;
  bbs::LoadConfig(log, config);
  if (IsOwnFile(message, config.importPath, parameter, log)) return kExitFailed;
  bbs::RunFiles files;
  if (!bbs::OpenRunFiles(log, config, files)) return kExitFailed;
  bool whole = SendAnswers(message, config, files, log);
  satdb::CloseDatabase(files.database);
  platform::CloseAppender(files.reply.file);
  return whole ? kExitDone : kExitFailed;
}

// --help and --version answer at once and touch no file.
bool AnswerOption(const std::string& option) {
  if (option == "--help") {
    PrintUsageText();
    return true;
  }
  if (option == "--version") {
    PrintVersion();
    return true;
  }
  return false;
}

}  // namespace

int RunServer(int argc, const char* const* argv) {
  if (argc != 2) {
    ShowUsage();
    return kExitUsage;
  }
  if (AnswerOption(argv[1])) return kExitDone;
  common::RunLog log;
  if (!OpenRunLog(log)) return kExitFailed;
  platform::TextReader message;
  int exitCode = kExitFailed;
  if (platform::OpenTextReader(message, argv[1])) {
    exitCode = AnswerMessage(log, message, argv[1]);
  } else {
    common::LogLine(log, {"ERROR: Can't find source file ", argv[1]});
  }
  platform::CloseTextReader(message);
  common::CloseRunLog(log);
  return exitCode;
}

}  // namespace server
