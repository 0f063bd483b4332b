// SPDX-License-Identifier: GPL-2.0-or-later
// '!' lines: the passes of a satellite over the user's locator.
#include "server/pass_request.h"

#include <cmath>
#include <cstdint>
#include <vector>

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

constexpr double kMaxDaysFromEpoch = 30.0;

// True when text has the digits and the marks of pattern: "9" stands for a digit.
bool HasShape(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (pattern[k] == '9' ? !common::IsDigit(text[k]) : text[k] != pattern[k]) return false;
  }
  return true;
}

bool IsTimeShape(std::string_view word) {
  return HasShape(word, "99:99") || HasShape(word, "9:99");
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

// The digits of a field whose shape was checked.
int Number(std::string_view digits) {
  std::uint32_t value = 0;
  (void)common::ParseUnsigned(digits, value);
  return static_cast<int>(value);
}

struct Request {
  PassQuery query;
  std::string locator;  // upper case
  orbit::Observer observer;
  double startJulian = 0;
};

// The lines for one record: the table, or why there is none.
std::vector<std::string> AnswerRecord(const Request& request, const satdb::SatRecord& record,
                                      const bbs::ExtendedSettings& settings) {
  const orbit::MeanElements elements = orbit::ElementsOfRecord(record);
  if (std::fabs(request.startJulian - elements.epochJulian) > kMaxDaysFromEpoch) {
    return {"", record.name + ": elements of " + formats::DateOfJulian(elements.epochJulian) +
                    ", more than 30 days from the start."};
  }
  const std::string rejected =
      record.name + ": elements that cannot be predicted (decayed, or eccentricity out of range).";
  orbit::Sgp4Orbit model;
  if (orbit::InitOrbit(elements, model) != orbit::OrbitStatus::ok) return {"", rejected};
  const orbit::PassWindow window = {request.startJulian, static_cast<double>(settings.days),
                                    static_cast<double>(settings.minElevation)};
  const orbit::PassReport report = orbit::FindPasses(model, request.observer, window);
  if (report.status != orbit::OrbitStatus::ok) return {"", rejected};
  const formats::PassCaption caption = {record.name, request.locator, request.startJulian,
                                        settings.days, settings.minElevation};
  std::vector<std::string> lines = formats::PassTableLines(caption, report);
  lines.insert(lines.begin(), "");
  return lines;
}

// Works out the locator and the start; false when a line has said why the request fails.
bool PrepareRequest(LineContext& context, Request& request) {
  const PassQuery& q = request.query;
  if (!q.date.empty() && !StartOfRequest(q.date, q.time, request.startJulian)) {
    bbs::Answer(context.reply, "Bad start time " + q.date + " " + q.time +
                                   ": give YYYY-MM-DD HH:MM in UTC, for example 2018-01-21 00:00.");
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
    bbs::Answer(context.reply,
                "Bad locator " + q.locator + ": give 4, 6 or 8 characters, for example JO62QM.");
    return false;
  }
  request.observer = orbit::MakeObserver(latitude, longitude);
  return true;
}

}  // namespace

PassQuery SplitPassRequest(std::string_view argument) {
  PassQuery query;
  std::string_view rest = common::TrimRight(argument);
  std::string_view before, last, beforeLast, secondLast;
  SplitLastWord(rest, before, last);
  SplitLastWord(before, beforeLast, secondLast);
  if (IsTimeShape(last) && HasShape(secondLast, "9999-99-99")) {
    query.date = secondLast;
    query.time = last;
    rest = beforeLast;
  }
  SplitLastWord(rest, before, last);
  if (!before.empty() && orbit::LooksLikeLocator(last)) {
    query.locator = last;
    rest = before;
  }
  query.name = rest;
  return query;
}

bool StartOfRequest(const std::string& date, const std::string& time, double& julian) {
  if (!HasShape(date, "9999-99-99") || !IsTimeShape(time)) return false;
  const int year = Number(date.substr(0, 4));
  const int month = Number(date.substr(5, 2));
  const int day = Number(date.substr(8, 2));
  const std::size_t colon = time.find(':');
  const int hour = Number(time.substr(0, colon));
  const int minute = Number(time.substr(colon + 1));
  if (year < 1958 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) {
    return false;
  }
  const std::int32_t dayNumber =
      satdb::DayNumber(static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                       static_cast<std::uint16_t>(year));
  // A day beyond the month's end runs into the next month: such a date is refused.
  if (satdb::DateOfDayNumber(dayNumber).day != day) return false;
  julian = static_cast<double>(dayNumber) - 0.5 + (hour * 60 + minute) / orbit::kMinutesPerDay;
  return true;
}

void AnswerPassRequest(LineContext& context) {
  const std::string argument = context.line.substr(1);
  common::LogLine(context.log, {"Passes for ", argument});
  Request request;
  request.query = SplitPassRequest(argument);
  if (!PrepareRequest(context, request)) return;
  const bool byNumber = !request.query.name.empty() && request.query.name[0] == '#';
  const SearchKey key = byNumber ? SearchKey::catalog : SearchKey::name;
  const std::string target = byNumber ? request.query.name.substr(1) : request.query.name;
  auto answer = [&](const satdb::SatRecord& record) {
    bbs::Answer(context.reply, AnswerRecord(request, record, context.extensions));
  };
  if (!AnswerMatches(context, key, target, answer)) AnswerNotFound(context, key, target, 0);
}

}  // namespace server
