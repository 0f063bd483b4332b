// SPDX-License-Identifier: GPL-2.0-or-later
// One body line of the incoming message turned into its answer, within the reply budget.
#include "server/interpreter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/case_folding.h"
#include "common/text_rules.h"
#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "server/pass_request.h"
#include "server/search.h"

namespace server {
namespace {

constexpr std::size_t kNormalisedMax = 253;

// Fixed counts of the reply budget, as it has always counted these answers whatever their text:
// the empty line before an element set counts nothing, nor does the one before a mode line
// whose count is fixed; a not-found line counts its command character too, one more than its
// text and CR LF; the empty line and the mode line of "-A" count 23 together, those of "-N"
// 22 (fewer than the 34 and 30 bytes written).
constexpr bbs::FixedCount kUncounted{0};
constexpr std::int32_t kNotFoundCommandCharacter = 1;
constexpr bbs::FixedCount kCommentedModeCount{23};
constexpr bbs::FixedCount kNasaModeCount{22};

char SecondChar(const std::string& line) { return line.size() > 1 ? line[1] : '\0'; }

// An empty line, then the record in NASA two-line form when nasaFormat is set, otherwise in
// AMSAT form (commented or plain); only the element lines are counted.
void AnswerElements(LineContext& context, const satdb::SatRecord& record) {
  bbs::Answer(context.reply, "", kUncounted);
  bbs::Answer(context.reply, context.state.nasaFormat
                                 ? formats::NasaTleLines(record)
                                 : formats::AmsatReportLines(record, context.state.commented));
}

// Every match in database order, until none is left or the reply is over its limit.
bool RunSearch(LineContext& context, SearchKey key, std::string_view logText) {
  const std::string argument = context.line.substr(1);
  common::LogLine(context.log, {logText, argument});
  auto answer = [&context](const satdb::SatRecord& record) { AnswerElements(context, record); };
  if (!AnswerMatches(context, key, argument, answer)) {
    AnswerNotFound(context, key, argument, kNotFoundCommandCharacter);
  }
  return false;
}

bool CatalogSearch(LineContext& context) {
  return RunSearch(context, SearchKey::catalog, "Search for #");
}

bool NameSearch(LineContext& context) { return RunSearch(context, SearchKey::name, "Search for "); }

// A request answered once; asked again, it gets the already-sent line.
struct Request {
  std::string_view sentLine;
  std::string_view againLine;
  std::string_view logText;
};

void AnswerRequest(LineContext& context, const Request& request, bool& requested) {
  const bool again = requested;
  bbs::Answer(context.reply, again ? request.againLine : request.sentLine);
  common::LogLine(context.log, {request.logText, again ? " (Again)." : "."});
  requested = true;
}

bool IsEndOfText(const std::string& line) {
  return line.size() == 7 && common::UpCaseStr(line) == "*** EOF";
}

bool ListOrEnd(LineContext& context) {
  if (IsEndOfText(context.line)) return true;
  static constexpr Request kList = {"List of known satellites sent.",
                                    "Satellite list already sent.", "Requested list of satellites"};
  AnswerRequest(context, kList, context.state.listRequested);
  return false;
}

bool HelpRequest(LineContext& context) {
  static constexpr Request kHelp = {"Help text sent separately.", "Help text already sent.",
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
  std::optional<bbs::FixedCount> fixedCount;  // of the empty line and the mode line together
};

constexpr std::array<Mode, 3> kModes = {{
    {'A', false, true, true, "MODE: Commented AMSAT Keplers.",
     "Requested commented AMSAT format Keplers.", kCommentedModeCount},
    {'N', true, false, false, "MODE: NASA 2-line Keplers.", "Requested NASA 2-Line format Keplers.",
     kNasaModeCount},
    {'P', false, true, false, "MODE: Uncommented AMSAT Keplers.",
     "Requested uncommented AMSAT format results.", std::nullopt},
}};

bool ModeChange(LineContext& context) {
  char letter =
      static_cast<char>(common::UpCaseChar(static_cast<unsigned char>(SecondChar(context.line))));
  for (const Mode& mode : kModes) {
    if (mode.letter != letter) continue;
    context.state.nasaFormat = mode.nasaFormat;
    if (mode.setsCommented) context.state.commented = mode.commented;
    if (mode.fixedCount) {
      bbs::Answer(context.reply, "", kUncounted);
      bbs::Answer(context.reply, mode.replyLine, *mode.fixedCount);
    } else {
      bbs::Answer(context.reply, std::vector<std::string>{"", std::string(mode.replyLine)});
    }
    common::LogLine(context.log, {mode.logText});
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

// What a line of the command will ask of the database, added to demand before the database is
// read: a search's name or number; every record for the list, for a pass request (the
// timetable walks every satellite, and its target is a name or a number) and for a name
// search that may be followed by hints (they offer names of every record).
using DemandOfLine = void (*)(const std::string& line, const bbs::ExtendedSettings& extensions,
                              satdb::Demand& demand);

void CatalogDemand(const std::string& line, const bbs::ExtendedSettings&, satdb::Demand& demand) {
  satdb::WantCatalog(demand, line.substr(1));
}

void NameDemand(const std::string& line, const bbs::ExtendedSettings& extensions,
                satdb::Demand& demand) {
  if (extensions.hints) demand.allRecords = true;
  satdb::WantName(demand, line.substr(1));
}

void ListDemand(const std::string& line, const bbs::ExtendedSettings&, satdb::Demand& demand) {
  if (!IsEndOfText(line)) demand.allRecords = true;
}

void PassDemand(const std::string&, const bbs::ExtendedSettings& extensions,
                satdb::Demand& demand) {
  if (extensions.passes) demand.allRecords = demand.allKeys = true;
}

struct Command {
  char character;
  bool (*handler)(LineContext&);
  DemandOfLine demand;  // nullptr: the command asks nothing of the database
};

constexpr std::array<Command, 7> kCommands = {{
    {'#', CatalogSearch, CatalogDemand},
    {'=', NameSearch, NameDemand},
    {'*', ListOrEnd, ListDemand},
    {'-', ModeChange, nullptr},
    {'/', EndLine, nullptr},
    {'?', HelpRequest, nullptr},
    {'!', PassRequest, PassDemand},
}};

// The command of a normalised line; nullptr for an unknown one, such as an empty line.
const Command* CommandOf(const std::string& normalised) {
  if (normalised.empty()) return nullptr;
  for (const Command& entry : kCommands) {
    if (entry.character == normalised[0]) return &entry;
  }
  return nullptr;
}

}  // namespace

std::string NormaliseLine(std::string line) {
  if (line.size() > kNormalisedMax) line.resize(kNormalisedMax);
  line.erase(0, line.size() - common::TrimLeft(line).size());
  while (line.size() > 1 && line[1] == ' ') line.erase(1, 1);
  return line;
}

bool InterpretLine(LineContext& context) {
  context.line = NormaliseLine(std::move(context.line));
  const Command* command = CommandOf(context.line);
  return command != nullptr ? command->handler(context) : UnknownCommand(context);
}

void AddLineDemand(std::string line, const bbs::ExtendedSettings& extensions,
                   satdb::Demand& demand) {
  line = NormaliseLine(std::move(line));
  const Command* command = CommandOf(line);
  if (command != nullptr && command->demand != nullptr) command->demand(line, extensions, demand);
}

}  // namespace server
