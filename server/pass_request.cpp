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
#include "server/search.h"

namespace server {
namespace {

// A word that looks meant as a date or a time: digits and at least one "-", "." or ":",
// and nothing else but a "Z" at its end.
bool LooksLikeDateOrTime(std::string_view word) {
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
  return digit && mark;
}

// The numbers of text split at sep, each of one or two digits; false when text is not of that
// shape or has not count of them.
bool SplitNumbers(std::string_view text, char sep, std::size_t count, int* numbers) {
  for (std::size_t k = 0; k < count; ++k) {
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
  if (blank == std::string_view::npos) {
    before = {};
    word = text;
    return;
  }
  before = common::TrimRight(text.substr(0, blank));
  word = text.substr(blank + 1);
}

struct Request {
  PassQuery query;
  std::string locator;  // upper case
  orbit::Observer observer;
  double startJulian = 0;
  std::int32_t minElevation = -1;  // the request's own least elevation; -1 when none was given
};

std::int32_t LeastElevation(const Request& request, std::int32_t setting) {
  return request.minElevation >= 0 ? request.minElevation : setting;
}

constexpr std::uint64_t kLooksPerSearch = 3000;
constexpr std::uint64_t kLooksPerDay = 1200;

// Every look a window allows a search of an orbit whose looks count lookCost: enough for the
// LOS of a pass that lasts up to 30 days, and for a day of low orbits' passes per kLooksPerDay.
std::uint64_t LooksAllowed(double days, std::uint64_t lookCost) {
  return lookCost * (kLooksPerSearch + static_cast<std::uint64_t>(std::ceil(days * kLooksPerDay)));
}

// Why a record has no passes to show.
enum class Refusal { none, tooFar, unpredictable, budgetSpent, tooCostly };

// What predicting one record found: its elements, its orbit's kind and its passes.
struct Prediction {
  Refusal refusal = Refusal::none;
  orbit::MeanElements elements;
  bool highOrbit = false;  // predicted by the deep-space method: a period of 225 minutes or more
  orbit::PassReport report;
};

// The passes of record seen from the request's observer in window, charged to looksLeft; or
// why there are none: elements out of reach of the start, or that cannot be predicted, or a
// budget that cannot take the most a record may cost, or a search that needed more than the
// record's share.
Prediction PredictPasses(const Request& request, const satdb::SatRecord& record,
                         orbit::PassWindow window, std::uint64_t& looksLeft) {
  Prediction prediction;
  Refusal& refusal = prediction.refusal;
  if (looksLeft < MostLooksOfRecord(window.days)) {
    refusal = Refusal::budgetSpent;
    return prediction;
  }
  looksLeft -= kLooksToExamine;
  prediction.elements = orbit::ElementsOfRecord(record);
  if (!orbit::WithinReachOfEpoch(prediction.elements.epochJulian, request.startJulian)) {
    refusal = Refusal::tooFar;
    return prediction;
  }
  looksLeft -= kLooksToSetUp;
  orbit::Sgp4Orbit model;
  if (orbit::InitOrbit(prediction.elements, model) != orbit::OrbitStatus::ok) {
    refusal = Refusal::unpredictable;
    return prediction;
  }
  prediction.highOrbit = orbit::LookCost(model) == orbit::kDeepSpaceLook;
  window.looksAllowed = LooksAllowed(window.days, orbit::LookCost(model));
  looksLeft -= window.looksAllowed;
  prediction.report = orbit::FindPasses(model, request.observer, window);
  looksLeft += window.looksAllowed - prediction.report.looks;
  if (prediction.report.outOfLooks) {
    refusal = Refusal::tooCostly;
  } else if (prediction.report.status != orbit::OrbitStatus::ok) {
    refusal = Refusal::unpredictable;
  }
  return prediction;
}

// The lines for one record: the table, or why there is none.
std::vector<std::string> AnswerRecord(const Request& request, const satdb::SatRecord& record,
                                      const bbs::ExtendedSettings& settings,
                                      std::uint64_t& looksLeft) {
  const std::int32_t minElevation = LeastElevation(request, settings.minElevation);
  const orbit::PassWindow window = {request.startJulian, static_cast<double>(settings.days),
                                    static_cast<double>(minElevation)};
  const Prediction prediction = PredictPasses(request, record, window, looksLeft);
  switch (prediction.refusal) {
    case Refusal::tooFar:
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
  lines.insert(lines.begin(), "");
  return lines;
}

// The lines of a pass answer, each written and counted as any answer's line, until the reply
// is over its limit: the answer stops there, and the run says that the rest was not processed.
void AnswerLines(LineContext& context, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (bbs::Exceeds(context.state.replySize, context.state.maxReplySize)) return;
    bbs::Answer(context.reply, line);
  }
}

// Works out the locator and the start; false when a line has said why the request fails.
bool PrepareRequest(LineContext& context, Request& request) {
  const PassQuery& q = request.query;
  if (!q.date.empty() && !StartOfRequest(q.date, q.time, request.startJulian)) {
    const std::string read = q.time.empty() ? q.date : q.date + " " + q.time;
    bbs::Answer(context.reply,
                "Bad start time " + read + ": write it as 2018-01-21 18:00, in UTC.");
    return false;
  }
  if (!q.minimum.empty() && !MinimumOfRequest(q.minimum, request.minElevation)) {
    bbs::Answer(context.reply, "Bad minimum elevation " + q.minimum +
                                   ": give >0 to >89 degrees, for example >20.");
    return false;
  }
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
    const char* const why = orbit::HasLocatorShape(request.locator)
                                ? ": its letters run A to R, then A to X, as in JO62QM."
                                : ": give 4, 6 or 8 characters, for example JO62QM.";
    bbs::Answer(context.reply, "Bad locator " + q.locator + why);
    return false;
  }
  request.observer = orbit::MakeObserver(latitude, longitude);
  return true;
}

// Names a satellite on a line after the timetable, while the line names fewer than most.
void Name(formats::NamedSatellites& named, const std::string& name, std::size_t most) {
  if (named.names.size() < most) {
    named.names.push_back(name);
  } else {
    ++named.more;
  }
}

// A satellite in view for hours: a high orbit, or a pass long enough for one.
bool UpForHours(const Prediction& prediction) {
  if (prediction.highOrbit) return true;
  for (const orbit::Pass& pass : prediction.report.passes) {
    if (!pass.losFound || pass.los.julian - pass.aos.julian > kLongPassDays) return true;
  }
  return false;
}

// A timetable as it is gathered: its rows (each of a record's index) and its notes.
struct TimetableSearch {
  orbit::Timetable table;
  formats::TimetableNotes notes;
};

// Where one record's passes go: rows for the passes that rise in the window, or its name on
// the line of its kind.
void AddSatellite(TimetableSearch& search, std::size_t index, const std::string& name,
                  const Prediction& prediction) {
  const orbit::PassReport& report = prediction.report;
  formats::TimetableNotes& notes = search.notes;
  const std::size_t most = search.table.most;
  if (report.alwaysAbove) {
    Name(notes.alwaysInView, name, most);
    return;
  }
  if (report.passes.empty()) return;
  if (UpForHours(prediction)) {
    Name(notes.highOrbits, name, most);
    return;
  }
  for (const orbit::Pass& pass : report.passes) {
    if (pass.inProgress) {
      Name(notes.inViewAtStart, name, most);
    } else {
      orbit::AddToTimetable(search.table, index, pass);
    }
  }
}

// The passes of every record up to the list's end: the timetable's lines. Once the budget
// cannot take a record's share, the records left are counted, not looked at.
std::vector<std::string> TimetableOf(LineContext& context, const Request& request,
                                     std::int32_t minElevation) {
  const bbs::ExtendedSettings& settings = context.extensions;
  const orbit::PassWindow window = {request.startJulian, settings.hours / 24.0,
                                    static_cast<double>(minElevation)};
  TimetableSearch search;
  search.table.most = static_cast<std::size_t>(settings.maxPasses);
  formats::TimetableNotes& notes = search.notes;
  notes.most = search.table.most;
  std::uint64_t& looksLeft = context.state.predictionLooksLeft;
  const std::size_t searchable = satdb::SearchableCount(context.database);
  for (std::size_t k = 0; k < searchable; ++k) {
    if (looksLeft < MostLooksOfRecord(window.days)) {
      notes.notPredicted = searchable - k;
      break;
    }
    const satdb::SatRecord record = satdb::RecordAt(context.database, k);
    const Prediction prediction = PredictPasses(request, record, window, looksLeft);
    switch (prediction.refusal) {
      case Refusal::none: break;
      case Refusal::tooFar:
      case Refusal::unpredictable: ++notes.leftOut; continue;
      case Refusal::budgetSpent: ++notes.notPredicted; continue;
      case Refusal::tooCostly: ++notes.tooCostly; continue;
    }
    ++notes.predicted;
    AddSatellite(search, k, record.name, prediction);
  }
  notes.later = search.table.later;
  // The rows' names, and each row's satellite renumbered as an index of them.
  std::vector<std::string> names;
  for (orbit::TimetablePass& row : search.table.rows) {
    names.push_back(satdb::RecordAt(context.database, row.satellite).name);
    row.satellite = names.size() - 1;
  }
  const formats::TimetableCaption caption = {request.locator, request.startJulian, settings.hours,
                                             minElevation};
  std::vector<std::string> lines =
      formats::TimetableLines(caption, names, search.table.rows, notes);
  lines.insert(lines.begin(), "");
  return lines;
}

// The timetable, from the message's earlier answer to the same request when there is one.
void AnswerTimetable(LineContext& context, const Request& request) {
  const std::int32_t minElevation = LeastElevation(request, context.extensions.tableMinElevation);
  std::vector<AnsweredTimetable>& answered = context.state.timetables;
  for (const AnsweredTimetable& earlier : answered) {
    if (earlier.locator == request.locator && earlier.startJulian == request.startJulian &&
        earlier.minElevation == minElevation) {
      AnswerLines(context, earlier.lines);
      return;
    }
  }
  answered.push_back({request.locator, request.startJulian, minElevation,
                      TimetableOf(context, request, minElevation)});
  AnswerLines(context, answered.back().lines);
}

}  // namespace

PassQuery SplitPassRequest(std::string_view argument) {
  PassQuery query;
  std::string_view rest = common::TrimRight(argument);
  std::string_view before, last;
  SplitLastWord(rest, before, last);
  if (!before.empty() && last.starts_with('>')) {
    query.minimum = last;
    rest = before;
    SplitLastWord(rest, before, last);
  }
  if (LooksLikeDateOrTime(last)) {
    std::string_view beforeDate, date;
    SplitLastWord(before, beforeDate, date);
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
  if (!before.empty() && orbit::LooksLikeLocator(last)) {
    query.locator = last;
    rest = before;
  }
  query.name = rest;
  return query;
}

std::uint64_t MostLooksOfRecord(double days) {
  return kLooksToExamine + kLooksToSetUp + LooksAllowed(days, orbit::kDeepSpaceLook);
}

bool StartOfRequest(const std::string& date, const std::string& time, double& julian) {
  satdb::CalendarDate day;
  std::size_t used = 0;
  if (!satdb::ReadDate(date, day, used) || used != date.size()) return false;
  int hm[2] = {0, 0};
  if (!time.empty()) {
    std::string_view clock = time;
    if (clock.back() == 'Z' || clock.back() == 'z') clock.remove_suffix(1);
    const std::size_t colon = clock.find(':');
    if (colon == std::string_view::npos || clock.size() - colon != 3) return false;
    if (!SplitNumbers(clock, ':', 2, hm)) return false;
  }
  const int hour = hm[0], minute = hm[1];
  if (hour > 23 || minute > 59) return false;
  const std::int32_t dayNumber = satdb::DayNumber(day.day, day.month, day.year);
  julian = static_cast<double>(dayNumber) - 0.5 + (hour * 60 + minute) / orbit::kMinutesPerDay;
  return true;
}

bool MinimumOfRequest(const std::string& minimum, std::int32_t& degrees) {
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
  if (!PrepareRequest(context, request)) return;
  if (request.query.name == "*") {
    AnswerTimetable(context, request);
    return;
  }
  const bool byNumber = request.query.name[0] == '#';
  const SearchKey key = byNumber ? SearchKey::catalog : SearchKey::name;
  const std::string target = byNumber ? request.query.name.substr(1) : request.query.name;
  std::string takenAs;  // the line that says which name the text was taken as, once
  auto answer = [&](const satdb::SatRecord& record) {
    std::vector<std::string> lines =
        AnswerRecord(request, record, context.extensions, context.state.predictionLooksLeft);
    if (!takenAs.empty()) lines.insert(lines.begin() + 1, std::exchange(takenAs, {}));
    AnswerLines(context, lines);
  };
  if (AnswerMatches(context, key, target, answer)) return;
  if (byNumber) {
    AnswerNotFound(context, key, target, 0);
    return;
  }
  const std::vector<std::string> closeNames = LookUpCloseNames(context, target);
  if (closeNames.size() == 1) {
    takenAs = target + " taken as " + closeNames.front() + ".";
    if (AnswerMatches(context, SearchKey::name, closeNames.front(), answer)) return;
  }
  AnswerNameNotFound(context, target, closeNames);
}

}  // namespace server
