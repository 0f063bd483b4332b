// SPDX-License-Identifier: GPL-2.0-or-later
// '!' lines: the passes of a satellite over the user's locator.
#include "server/pass_request.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bbs/reply_size.h"
#include "common/case_folding.h"
#include "common/text_rules.h"
#include "formats/pass_table.h"
#include "orbit/locator.h"
#include "orbit/pass_finder.h"
#include "orbit/record_elements.h"
#include "orbit/units.h"
#include "satdb/epoch_calendar.h"
#include "server/pass_prediction.h"
#include "server/search.h"
#include "server/timetable.h"

namespace server {
namespace {

// A word that looks meant as a date or a time: digits and at least one "-", "." or ":",
// and nothing else but a "Z" at its end.
bool LooksLikeDateOrTime(std::string_view word) {
  // The Z goes first so that the loop can refuse every letter: "18:00Z" is scanned as "18:00",
  // while "NOAA-19" fails at its N.
  if (!word.empty() && (word.back() == 'Z' || word.back() == 'z')) word.remove_suffix(1);
  bool digit = false, mark = false;
  for (char c : word) {
    if (common::IsDigit(c)) {
      digit = true;
    } else if (c == '-' || c == '.' || c == ':') {
      mark = true;
    } else {
      return false;
    }
  }
  // Both are needed: the 19 of "NOAA 19" has no mark and so stays part of the name.
  return digit && mark;
}

// The numbers of text split at sep, each of one or two digits; false when text is not of that
// shape or has not count of them.
bool SplitNumbers(std::string_view text, char sep, std::size_t count, int* numbers) {
  // numbers must have room for count values, and some may already be written when false is
  // returned. With a count of 2, "18:00" gives "18" up to the separator, then "00".
  for (std::size_t k = 0; k < count; ++k) {
    // The last number takes all that remains, so a surplus separator, as in "18:00:30", ends up in
    // its digits and is refused.
    const std::size_t end = k + 1 < count ? text.find(sep) : text.size();
    if (end == std::string_view::npos) return false;
    const std::string_view digits = text.substr(0, end);
    if (digits.empty() || digits.size() > 2) return false;
    std::uint32_t value = 0;
    if (!common::AllDigits(digits) || !common::ParseUnsigned(digits, value)) return false;
    numbers[k] = static_cast<int>(value);
    text.remove_prefix(k + 1 < count ? end + 1 : end);
  }
  return text.empty();
}

// Splits the last word off text (which ends in no blank): what stands before it, unchanged
// but for the blanks at its end, and the word.
void SplitLastWord(std::string_view text, std::string_view& before, std::string_view& word) {
  std::size_t blank = text.find_last_of(' ');
  // A single word, or an empty text, comes back as word with before empty; SplitPassRequest tests
  // before to keep a lone word as the name.
  if (blank == std::string_view::npos) {
    before = {};
    word = text;
    return;
  }
  // Trimming here lets before be split again, even where several blanks stood between the words.
  before = common::TrimRight(text.substr(0, blank));
  word = text.substr(blank + 1);
}

// A request as read from its line: what it asks for and where and from when.
struct Request : PassRequest {
  PassQuery query;
};

// The lines for one record: the table, or why there is none.
std::vector<std::string> AnswerRecord(const Request& request, const satdb::SatRecord& record,
                                      const bbs::ExtendedSettings& settings,
                                      std::uint64_t& looksLeft) {
  const std::int32_t minElevation = LeastElevation(request, settings.minElevation);
  const orbit::PassWindow window = {request.startJulian, static_cast<double>(settings.days),
                                    static_cast<double>(minElevation)};
  // looksLeft is the message's own count, so each record predicted leaves less for the records and
  // lines after it.
  const Prediction prediction = PredictPasses(request, record, window, looksLeft);
  switch (prediction.refusal) {
    case Refusal::tooFar:
      // The epoch can be quoted here because PredictPasses reads the elements before it refuses as
      // tooFar; after budgetSpent they are still unset.
      return {"", record.name + ": elements of " +
                      formats::DateOfJulian(prediction.elements.epochJulian) + ", more than " +
                      std::to_string(orbit::kMostDaysFromEpoch) + " days from the start."};
    case Refusal::unpredictable:
      return {"", record.name + ": elements that cannot be predicted: decayed, or too eccentric."};
    case Refusal::budgetSpent:
      return {"", record.name + ": not predicted, the message's work budget is spent."};
    case Refusal::tooCostly:
      return {"", record.name + ": not predicted, more work than one satellite may take."};
    case Refusal::none: break;
  }
  const formats::PassCaption caption = {record.name, request.locator, request.startJulian,
                                        settings.days, minElevation};
  std::vector<std::string> lines = formats::PassTableLines(caption, prediction.report);
  // Every answer, refusals included, starts with a blank line: AnswerPassRequest inserts its
  // "taken as" line at the second place and relies on it.
  lines.insert(lines.begin(), "");
  return lines;
}

// Works out the locator and the start; false when a line has said why the request fails.
bool PrepareRequest(LineContext& context, Request& request) {
  const PassQuery& q = request.query;
  // SplitPassRequest sets a time only together with a date, so testing the date covers both.
  if (!q.date.empty() && !StartOfRequest(q.date, q.time, request.startJulian)) {
    const std::string read = q.time.empty() ? q.date : q.date + " " + q.time;
    bbs::Answer(context.reply,
                "Bad start time " + read + ": write it as 2018-01-21 18:00, in UTC.");
    return false;
  }
  // Without a minimum, minElevation stays -1, which LeastElevation reads as "use the setting";
  // ">0" counts as given.
  if (!q.minimum.empty() && !MinimumOfRequest(q.minimum, request.minElevation)) {
    bbs::Answer(context.reply, "Bad minimum elevation " + q.minimum +
                                   ": give >0 to >89 degrees, for example >20.");
    return false;
  }
  // Adding 0.5 before the floor rounds to the nearest minute: 18:00:40 becomes 18:01, and 18:00:20
  // becomes 18:00.
  if (q.date.empty()) {
    // The run's time, to the minute, so that the caption shows the start used.
    request.startJulian =
        std::floor(context.runJulian * orbit::kMinutesPerDay + 0.5) / orbit::kMinutesPerDay;
  }
  request.locator = common::UpCaseStr(q.locator.empty() ? context.extensions.locator : q.locator);
  if (request.locator.empty()) {
    bbs::Answer(context.reply,
                "No locator: put yours after the name, for example !ISS (ZARYA) JO62QM.");
    return false;
  }
  double latitude = 0, longitude = 0;
  if (!orbit::ParseLocator(request.locator, latitude, longitude)) {
    // Reached only after parsing has failed, so a locator of the right shape must have letters out
    // of range.
    const char* const why = orbit::HasLocatorShape(request.locator)
                                ? ": its letters run A to R, then A to X, as in JO62QM."
                                : ": give 4, 6 or 8 characters, for example JO62QM.";
    bbs::Answer(context.reply, "Bad locator " + q.locator + why);
    return false;
  }
  request.observer = orbit::MakeObserver(latitude, longitude);
  return true;
}

}  // namespace

// Words are taken off the end in a fixed order: minimum, start, locator; the rest is the name.
// "ISS (ZARYA) JO62QM 2018-01-21 18:00 >20" gives up ">20", then "18:00" and "2018-01-21", then
// "JO62QM", leaving "ISS (ZARYA)".
PassQuery SplitPassRequest(std::string_view argument) {
  PassQuery query;
  std::string_view rest = common::TrimRight(argument);
  std::string_view before, last;
  SplitLastWord(rest, before, last);
  if (!before.empty() && last.starts_with('>')) {
    query.minimum = last;
    rest = before;
    // Split again so that last is the word before the minimum, which the date test below looks at.
    SplitLastWord(rest, before, last);
  }
  if (LooksLikeDateOrTime(last)) {
    std::string_view beforeDate, date;
    SplitLastWord(before, beforeDate, date);
    // Two such words are date and time. A single one is always stored as the date, so a lone
    // "18:00" is left for StartOfRequest to judge as a date.
    if (LooksLikeDateOrTime(date)) {
      query.date = date;
      query.time = last;
      rest = beforeDate;
    } else {
      query.date = last;
      rest = before;
    }
  }
  SplitLastWord(rest, before, last);
  // The name comes first, so a lone "JO62QM" is looked up as a satellite, not used as a locator.
  if (!before.empty() && orbit::LooksLikeLocator(last)) {
    query.locator = last;
    rest = before;
  }
  query.name = rest;
  return query;
}

bool StartOfRequest(const std::string& date, const std::string& time, double& julian) {
  satdb::CalendarDate day;
  std::size_t used = 0;
  // Comparing used with the size refuses a valid date with more text behind it.
  if (!satdb::ReadDate(date, day, used) || used != date.size()) return false;
  int hm[2] = {0, 0};
  if (!time.empty()) {
    std::string_view clock = time;
    if (clock.back() == 'Z' || clock.back() == 'z') clock.remove_suffix(1);
    const std::size_t colon = clock.find(':');
    // Exactly two characters must follow the colon: "6:05" passes and "6:5" does not, though
    // SplitNumbers alone would accept it.
    if (colon == std::string_view::npos || clock.size() - colon != 3) return false;
    if (!SplitNumbers(clock, ':', 2, hm)) return false;
  }
  const int hour = hm[0], minute = hm[1];
  if (hour > 23 || minute > 59) return false;
  const std::int32_t dayNumber = satdb::DayNumber(day.day, day.month, day.year);
  // Julian days begin at noon, hence the half day taken off to reach midnight. 2018-01-21 has day
  // number 2458140, so 18:00 gives 2458140 - 0.5 + 0.75 = 2458140.25.
  julian = static_cast<double>(dayNumber) - 0.5 + (hour * 60 + minute) / orbit::kMinutesPerDay;
  return true;
}

bool MinimumOfRequest(const std::string& minimum, std::int32_t& degrees) {
  // substr(1) would throw on an empty string, so that case starts at 0 and is refused by the test
  // below.
  const std::string_view digits = std::string_view(minimum).substr(minimum.empty() ? 0 : 1);
  std::uint32_t value = 0;
  if (!minimum.starts_with('>') || digits.empty() || digits.size() > 2 ||
      !common::AllDigits(digits) || !common::ParseUnsigned(digits, value) || value > 89) {
    return false;
  }
  degrees = static_cast<std::int32_t>(value);
  return true;
}

void AnswerPassRequest(LineContext& context) {
  const std::string argument = context.line.substr(1);
  common::LogLine(context.log, {"Passes for ", argument});
  Request request;
  request.query = SplitPassRequest(argument);
  if (request.query.name.empty()) {
    bbs::Answer(context.reply,
                "Give a satellite after the !, for example !ISS (ZARYA) JO62QM, or !* for all.");
    return;
  }
  // The whole request is checked before any search, so a bad one costs a single answer line and no
  // prediction work.
  if (!PrepareRequest(context, request)) return;
  if (request.query.name == "*") {
    AnswerTimetable(context, request);
    return;
  }
  const bool byNumber = request.query.name[0] == '#';
  const SearchKey key = byNumber ? SearchKey::catalog : SearchKey::name;
  const std::string target = byNumber ? request.query.name.substr(1) : request.query.name;
  std::string takenAs;  // the line that says which name the text was taken as, once
  // Called for the records AnswerMatches finds. It holds takenAs by reference, so a text set after
  // the first search still reaches the answers of the second.
  auto answer = [&](const satdb::SatRecord& record) {
    std::vector<std::string> lines =
        AnswerRecord(request, record, context.extensions, context.state.predictionLooksLeft);
    // The exchange empties takenAs, so only the first record answered carries the line.
    if (!takenAs.empty()) lines.insert(lines.begin() + 1, std::exchange(takenAs, {}));
    AnswerLines(context, lines);
  };
  if (AnswerMatches(context, key, target, answer)) return;
  // A number has no close names to try, so the search ends here.
  if (byNumber) {
    AnswerNotFound(context, key, target, 0);
    return;
  }
  const std::vector<std::string> closeNames = LookUpCloseNames(context, target);
  // Only a single candidate is answered in place of the text; with several, the choice is left to
  // the user through the hints.
  if (closeNames.size() == 1) {
    takenAs = target + " taken as " + closeNames.front() + ".";
    if (AnswerMatches(context, SearchKey::name, closeNames.front(), answer)) return;
  }
  AnswerNameNotFound(context, target, closeNames);
}

}  // namespace server
