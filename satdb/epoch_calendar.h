// SPDX-License-Identifier: GPL-2.0-or-later
// Day numbers of the British calendar and the epoch of a record as a date and UTC time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "satdb/sat_record.h"

namespace satdb {

// Julian Day Number of day/month/year; day 0 stands for the last day of the month before.
// Gregorian after 1752, the changeover year 1752, Julian with years from 25 March before.
std::int32_t DayNumber(std::uint8_t day, std::uint8_t month, std::uint16_t year);

struct CalendarDate {
  std::uint16_t year = 0;
  std::uint8_t month = 0;  // 1 to 12
  std::uint8_t day = 0;    // 1 to 31
  friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The date of a day number. Day numbers before 31 March of year 1 or after 30 November 65535
// give the date of that first or last day.
CalendarDate DateOfDayNumber(std::int32_t dayNumber);

// True when the month is 1 to 12 and the day one of its days in that year: 2026-02-30 and
// 2026-13-01 are not dates.
bool IsCalendarDate(std::uint8_t day, std::uint8_t month, std::uint16_t year);

// The years an epoch can lie in: from the first satellite's, 1957, to the last that a stored
// two-digit year names, 2056 (see RealEpochYear).
constexpr std::uint16_t kFirstEpochYear = 1957;
constexpr std::uint16_t kLastEpochYear = 2056;

// The one reader of a written date, for pass requests and OMM epochs alike: YYYY-MM-DD at the
// start of text, the year of four digits from kFirstEpochYear to kLastEpochYear, the month
// and the day of one or two digits ("2018-1-5"). True with the date and the count of
// characters read (what follows is the caller's); false when text does not begin with a date
// of the calendar in those years.
[[nodiscard]] bool ReadDate(std::string_view text, CalendarDate& date, std::size_t& used);

// -1, 0 or +1 as x is below, equal to or above zero.
std::int8_t Sign(double x);

struct EpochDateTime {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
};

// The record's epoch as a date and time of day; seconds are rounded once (halves to even),
// and a fraction of 86399.5 s or more gives 24:00:00 on the same date.
EpochDateTime EpochToDateTime(const SatRecord& record);

// 'DD Mon YYYY' + between + 'HH:MM:SSz' appended to text: the one layout of an epoch's text,
// for the element answers (between " @ ") and the satellite list's rows (between " ").
void AppendDateTime(std::string& text, const EpochDateTime& t, std::string_view between);

// 'DD Mon YYYY @ HH:MM:SSz', 23 characters, in the year as read.
std::string FormatEpoch(const SatRecord& record);

// The year an epoch really lies in. The BBS's updater stores two-digit years, which read as
// 1900 to 1999, and no satellite's epoch lies before 1957: a year read as 1900 to 1956 is taken
// 100 years later (stored 18 is 2018, stored 57 stays 1957). Every use of an epoch's real date
// goes through here; the element formats keep the year as read.
std::uint16_t RealEpochYear(std::uint16_t readYear);

// FormatEpoch of the epoch in its real year, the date computed in that year (stored 00, day
// 60 is 29 Feb 2000).
std::string FormatRealEpoch(const SatRecord& record);

// The epoch as the element formats write it: (epochYear - 1900) * 1000 in 32-bit integers,
// plus epochDay. Year 1994 day 123.45678901 gives 94123.45678901, 2001 day 5.5 101005.5.
double EpochValue(const SatRecord& record);

}  // namespace satdb
