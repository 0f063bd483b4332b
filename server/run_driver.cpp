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
    if (context.state.replySize > context.state.maxReplySize) return LoopEnd::overflow;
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

void AnswerMessage(common::RunLog& log, platform::TextReader& message) {
  bbs::ServerConfig config;
  bbs::RunFiles files;
  if (!bbs::ReadConfig(log, config, files)) return;
  std::string replyHeader;
  bbs::FirstBodyLine body =
      bbs::StartReply(message, files.reply, config.callsign, replyHeader, log);
  RunState state;
  state.maxReplySize = config.maxReplySize;
  std::string line;
  satdb::SatRecord record;
  LineContext context{line, state, files.database, files.reply, log, record};
  CloseReply(AnswerBody(message, std::move(body), context), state, files.reply, log);
  Addressing to{replyHeader, config.callsign, config.importPath};
  WriteTrailer(files.reply, config.callsign);
  SendWhole(files.reply, to, log);
  platform::CloseTextReader(message);
  if (state.helpRequested) SendHelp(config.helpPath, files.reply, to, log);
  platform::CloseTextReader(files.help);
  if (state.listRequested) SendSatelliteList(files.database, files.reply, to, state, log);
  satdb::CloseDatabase(files.database);
  platform::CloseAppender(files.reply.file);
}

}  // namespace

int RunServer(int argc, const char* const* argv) {
  if (argc != 2) {
    ShowUsage();
    return 0;
  }
  common::RunLog log;
  if (!OpenRunLog(log)) return 0;
  platform::TextReader message;
  if (platform::OpenTextReader(message, argv[1])) {
    AnswerMessage(log, message);
  } else {
    common::LogLine(log, {"ERROR: Can't find source file ", argv[1]});
  }
  platform::CloseTextReader(message);
  platform::CloseAppender(log.file);
  return 0;
}

}  // namespace server
