// SPDX-License-Identifier: GPL-2.0-or-later
// One body line of the incoming message turned into its answer, within the reply budget.
#include "server/interpreter.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "bbs/reply_size.h"
#include "common/case_folding.h"
#include "common/text_rules.h"
#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "satdb/name_hints.h"
#include "server/pass_request.h"

namespace server {
namespace {

constexpr std::size_t kNormalisedMax = 253;

using FindNext = void (*)(satdb::SatDatabase&, std::string, satdb::SatRecord&);

struct Search {
  std::string_view logText;
  FindNext find;
  std::string_view notFound;
  std::int32_t notFoundExtra;  // added to replySize with the line's length
};

constexpr Search kCatalogSearch = {"Search for #", satdb::FindByCatalog,
                                   " NASA catalog number not found.", 33};
constexpr Search kNameSearch = {"Search for ", satdb::FindByName, " Satellite not found.", 23};

char SecondChar(const std::string& line) { return line.size() > 1 ? line[1] : '\0'; }

bool OverBudget(const RunState& state) { return bbs::Exceeds(state.replySize, state.maxReplySize); }

// Every match in database order, until none is left or the reply is over its limit.
bool RunSearch(LineContext& context, const Search& search) {
  std::string argument = context.line.substr(1);
  common::LogLine(context.log, {search.logText, argument});
  satdb::RewindDatabase(context.database);
  for (;;) {
    search.find(context.database, argument, context.record);
    if (context.record.name.empty()) {
      if (context.state.foundCount == 0) {
        bbs::WritePieces(context.reply, argument, search.notFound);
        bbs::Add(context.state.replySize,
                 static_cast<std::int64_t>(context.line.size()) + search.notFoundExtra);
        if (search.find == satdb::FindByName) WriteNameHints(context, argument);
      }
      return false;
    }
    WriteElements(context.reply, context.record, context.state);
    ++context.state.foundCount;
    if (OverBudget(context.state)) return false;
  }
}

bool CatalogSearch(LineContext& context) { return RunSearch(context, kCatalogSearch); }

bool NameSearch(LineContext& context) { return RunSearch(context, kNameSearch); }

// A request answered once; asked again, it gets the already-sent line.
struct Request {
  std::string_view sentLine;
  std::int32_t sentSize;
  std::string_view againLine;
  std::int32_t againSize;
  std::string_view logText;
};

void AnswerRequest(LineContext& context, const Request& request, bool& requested) {
  const bool again = requested;
  bbs::WriteLine(context.reply, again ? request.againLine : request.sentLine);
  bbs::Add(context.state.replySize, again ? request.againSize : request.sentSize);
  common::LogLine(context.log, {request.logText, again ? " (Again)." : "."});
  requested = true;
}

bool ListOrEnd(LineContext& context) {
  if (context.line.size() == 7 && common::UpCaseStr(context.line) == "*** EOF") return true;
  static constexpr Request kList = {"List of known satellites sent.", 32,
                                    "Satellite list already sent.", 30,
                                    "Requested list of satellites"};
  AnswerRequest(context, kList, context.state.listRequested);
  return false;
}

bool HelpRequest(LineContext& context) {
  static constexpr Request kHelp = {"Help text sent separately.", 28, "Help text already sent.", 25,
                                    "Requested help text"};
  AnswerRequest(context, kHelp, context.state.helpRequested);
  return false;
}

struct Mode {
  char letter;
  bool nasaFormat;
  bool setsCommented;  // false: commented stays as it is
  bool commented;
  std::string_view replyLine;
  std::string_view logText;
  std::int32_t added;
};

constexpr std::array<Mode, 3> kModes = {{
    {'A', false, true, true, "MODE: Commented AMSAT Keplers.",
     "Requested commented AMSAT format Keplers.", 23},
    {'N', true, false, false, "MODE: NASA 2-line Keplers.", "Requested NASA 2-Line format Keplers.",
     22},
    {'P', false, true, false, "MODE: Uncommented AMSAT Keplers.",
     "Requested uncommented AMSAT format results.", 36},
}};

bool ModeChange(LineContext& context) {
  char letter =
      static_cast<char>(common::UpCaseChar(static_cast<unsigned char>(SecondChar(context.line))));
  for (const Mode& mode : kModes) {
    if (mode.letter != letter) continue;
    context.state.nasaFormat = mode.nasaFormat;
    if (mode.setsCommented) context.state.commented = mode.commented;
    bbs::WriteLine(context.reply, "");
    bbs::WriteLine(context.reply, mode.replyLine);
    common::LogLine(context.log, {mode.logText});
    bbs::Add(context.state.replySize, mode.added);
  }
  return false;
}

bool EndLine(LineContext& context) {
  const std::string& line = context.line;
  auto up = [](char c) {
    return static_cast<char>(common::UpCaseChar(static_cast<unsigned char>(c)));
  };
  return line.size() == 3 && up(line[1]) == 'E' && up(line[2]) == 'X';
}

bool UnknownCommand(LineContext& context) {
  if (++context.state.unknownCommands <= kUnknownCommandsLogged) {
    common::LogLine(context.log, {"Unknown command: \"", context.line, "\""});
  }
  return false;
}

// Without passes=on a '!' line is not a command, as it has always been.
bool PassRequest(LineContext& context) {
  if (!context.extensions.passes) return UnknownCommand(context);
  AnswerPassRequest(context);
  return false;
}

struct Command {
  char character;
  bool (*handler)(LineContext&);
};

constexpr std::array<Command, 7> kCommands = {{
    {'#', CatalogSearch},
    {'=', NameSearch},
    {'*', ListOrEnd},
    {'-', ModeChange},
    {'/', EndLine},
    {'?', HelpRequest},
    {'!', PassRequest},
}};

}  // namespace

std::string NormaliseLine(std::string line) {
  if (line.size() > kNormalisedMax) line.resize(kNormalisedMax);
  line.erase(0, line.size() - common::TrimLeft(line).size());
  while (line.size() > 1 && line[1] == ' ') line.erase(1, 1);
  return line;
}

bool InterpretLine(LineContext& context) {
  context.line = NormaliseLine(std::move(context.line));
  char command = context.line.empty() ? '\0' : context.line[0];
  for (const Command& entry : kCommands) {
    if (entry.character == command) return entry.handler(context);
  }
  return UnknownCommand(context);
}

void WriteElements(bbs::ReplyWriter& reply, const satdb::SatRecord& record, RunState& state) {
  bbs::WriteLine(reply, "");
  bbs::WriteCountedLines(reply,
                         state.nasaFormat ? formats::NasaTleLines(record)
                                          : formats::AmsatReportLines(record, state.commented),
                         state.replySize);
}

void WriteNameHints(LineContext& context, const std::string& text) {
  if (!context.extensions.hints) return;
  std::vector<std::string> names = satdb::CloseNames(context.database, text);
  if (names.empty()) return;
  std::string line = "Did you mean: ";
  for (std::size_t k = 0; k < names.size(); ++k) line += (k > 0 ? ", " : "") + names[k];
  bbs::WriteCountedLines(context.reply, {line}, context.state.replySize);
}

}  // namespace server
