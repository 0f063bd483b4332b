// SPDX-License-Identifier: GPL-2.0-or-later
// Day numbers of the British calendar and the epoch of a record as a date and UTC time.
#include "satdb/epoch_calendar.h"

#include <array>
#include <cmath>

#include "common/date_stamp.h"
#include "common/number_format.h"
#include "common/text_rules.h"

namespace satdb {
namespace {

// Days from 1 March to the first of each month, in a year counted from 1 March.
constexpr std::array<std::int16_t, 12> kMonthOffset = {306, 337, 0,   31,  61,  92,
                                                       122, 153, 184, 214, 245, 275};

// The walk of DateOfDayNumber keeps to these years, which DayNumber covers whole.
constexpr std::int32_t kFirstYear = 0;
constexpr std::int32_t kLastYear = 65535;

// Day 0 of April of year 0. No year y has its day 0 of April before kYearBase + 365 * y,
// so (N - kYearBase) div 365 is never below the year whose April the walk looks for.
constexpr std::int32_t kYearBase = 1721148;

// A date found within a year moves on by at most thirteen months.
constexpr int kMaxMonthSteps = 24;

// A month outside 1 to 12 has no entry: it counts 0 days from 1 March.
std::int32_t MonthOffset(std::uint8_t month) {
  if (month < 1 || month > 12) return 0;
  return kMonthOffset[month - 1];
}

std::int32_t GregorianDayNumber(std::int32_t d, std::uint8_t month, std::int32_t year) {
  std::int32_t y = year - ((month == 1 || month == 2) ? 1601 : 1600);
  return d + 365 * y + y / 4 - y / 100 + y / 400 + 2447100 - 141593;
}

// 3 to 13 September 1752 never existed; the days after 2 September lose eleven.
std::int32_t ChangeoverDayNumber(std::int32_t d, std::uint8_t month, std::uint8_t day) {
  bool afterChangeover = (month == 9 && day > 3) || month >= 10;
  return d + 2361035 - (afterChangeover ? 11 : 0);
}

// Before 1752 the year begins on 25 March, so 1 to 24 March carry the year before.
std::int32_t JulianDayNumber(std::int32_t d, std::uint8_t month, std::uint8_t day,
                             std::int32_t year) {
  std::int32_t y = year + 5200 + ((month == 3 && day < 25) ? 1 : 0);
  return d + 365 * y + y / 4 - 178183;
}

// The year handed to DayNumber is the low 16 bits of the walk's year.
std::int32_t DayZero(std::uint8_t month, std::int32_t year) {
  return DayNumber(0, month, static_cast<std::uint16_t>(year));
}

// The day numbers that the walk can name: 31 March of year 1 to 30 November 65535. Any
// other day number is taken as the nearer of these two days.
std::int32_t ClampedDayNumber(std::int32_t n) {
  static const std::int32_t first = DayZero(4, kFirstYear + 1);
  static const std::int32_t last = DayZero(12, kLastYear);
  if (n < first) return first;
  if (n > last) return last;
  return n;
}

struct Walk {
  std::int32_t year;
  std::uint8_t month;
  std::int32_t dayZero;  // DayNumber of day 0 of month in year
};

// The year whose day 0 of April is the last at or before n; the start lies at or above it.
Walk FindAprilYear(std::int32_t n) {
  std::int32_t year = (n - kYearBase) / 365;
  if (year > kLastYear) year = kLastYear;
  std::int32_t dayZero = DayZero(4, year);
  while (n < dayZero && year > kFirstYear) dayZero = DayZero(4, --year);
  while (n - dayZero > 370 && year < kLastYear) dayZero = DayZero(4, ++year);
  return {year, 4, dayZero};
}

// Month by month to the first month whose day 0 is at or after n; from 1753 the year
// changes at January, before it at April.
void WalkToMonth(Walk& walk, std::int32_t n) {
  for (int step = 0; step < kMaxMonthSteps && n > walk.dayZero; ++step) {
    walk.month = static_cast<std::uint8_t>(walk.month % 12 + 1);
    if (walk.month == 1 && walk.year > 1751) ++walk.year;
    if (walk.month == 4 && walk.year < 1752) ++walk.year;
    walk.dayZero = DayZero(walk.month, walk.year);
  }
}

CalendarDate DateOf(std::int32_t year, std::uint8_t month, std::uint8_t day) {
  return {static_cast<std::uint16_t>(year), month, day};
}

// From 1 January 1753 the calendar is the Gregorian one with the year changing at January,
// and a date follows from its day number by arithmetic alone. The days are counted from
// 1 March 1600, in years that begin on 1 March, whose months begin kMonthOffset days in.
constexpr std::int32_t kMarch1600 = 2305508;     // DayNumber(1, 3, 1600)
constexpr std::int32_t kGregorianDays = 146097;  // in 400 years

bool InGregorianYears(std::int32_t n) {
  static const std::int32_t first = DayNumber(1, 1, 1753);
  static const std::int32_t last = DayNumber(31, 12, 9999);
  return n >= first && n <= last;
}

CalendarDate GregorianDate(std::int32_t n) {
  std::int32_t z = n - kMarch1600;
  std::int32_t era = z / kGregorianDays;
  std::int32_t dayOfEra = z - era * kGregorianDays;
  std::int32_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  std::int32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  std::int32_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  auto day = static_cast<std::uint8_t>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  auto month =
      static_cast<std::uint8_t>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  std::int32_t year = 1600 + era * 400 + yearOfEra + (month <= 2 ? 1 : 0);
  return DateOf(year, month, day);
}

}  // namespace

std::int32_t DayNumber(std::uint8_t day, std::uint8_t month, std::uint16_t year) {
  std::int32_t d = MonthOffset(month) + day;
  switch (Sign(static_cast<double>(year) - 1752.0)) {
    case 1: return GregorianDayNumber(d, month, year);
    case 0: return ChangeoverDayNumber(d, month, day);
    default: return JulianDayNumber(d, month, day, year);
  }
}

bool IsCalendarDate(std::uint8_t day, std::uint8_t month, std::uint16_t year) {
  if (month < 1 || month > 12 || day < 1) return false;
  // A day beyond the month's end runs into the next month.
  const CalendarDate date = DateOfDayNumber(DayNumber(day, month, year));
  return date.day == day && date.month == month;
}

// The walk starts from a year at or just above the answer rather than from N div 365,
// which gives the same date in a few steps; the years from 1753 to 9999 take arithmetic. Every loop
// is bounded (see ClampedDayNumber).
CalendarDate DateOfDayNumber(std::int32_t dayNumber) {
  if (InGregorianYears(dayNumber)) return GregorianDate(dayNumber);
  std::int32_t n = ClampedDayNumber(dayNumber);
  Walk walk = FindAprilYear(n);
  WalkToMonth(walk, n);
  std::uint8_t month = static_cast<std::uint8_t>((walk.month + 10) % 12 + 1);
  std::int32_t year = walk.year;
  if (DayZero(month, year) > n) --year;
  auto day = static_cast<std::uint8_t>(n - DayZero(month, year));
  if (month == 3 && day > 24 && year < 1752) ++year;
  if (year == 1752 && month == 9 && day > 2) day = static_cast<std::uint8_t>(day + 11);
  return DateOf(year, month, day);
}

std::int8_t Sign(double x) {
  if (x < 0.0) return -1;
  if (x == 0.0) return 0;
  return 1;
}

namespace {

// The seconds of the day's fraction, or 0 where the epoch has no time of day to show: a day
// that is not a finite number (NaN reads as day 0), one whose whole part lies beyond the
// 32 bits it is counted in (its fraction would be the rest of the number, not of a day), and
// a day below 0, whose fraction is negative. So the time is never past 24:00:00.
std::int32_t SecondsOfDay(double epochDay, std::int32_t whole) {
  double fraction = epochDay - static_cast<double>(whole);
  if (!(fraction >= 0.0 && fraction < 1.0)) return 0;
  return common::RoundHalfEven(fraction * 86400.0);
}

// The time of day is kept to 8 bits for each part, a huge day clamped to 32 bits.
EpochDateTime DateTimeOf(std::uint16_t year, double epochDay) {
  EpochDateTime t;
  t.year = year;
  std::int32_t whole = common::TruncateToInt(epochDay);
  std::int64_t n = static_cast<std::int64_t>(whole) + DayNumber(0, 1, year);
  if (n > INT32_MAX) n = INT32_MAX;
  const CalendarDate date = DateOfDayNumber(static_cast<std::int32_t>(n));
  t.month = date.month;
  t.day = date.day;
  // Seconds are rounded once, before the split, so 59.5 s carries into the next minute.
  std::int32_t s = SecondsOfDay(epochDay, whole);
  t.second = static_cast<std::uint8_t>(s % 60);
  t.minute = static_cast<std::uint8_t>((s / 60) % 60);
  t.hour = static_cast<std::uint8_t>(s / 3600);
  return t;
}

std::string DateTimeText(const EpochDateTime& t) {
  std::string text;
  text.reserve(23);
  AppendDateTime(text, t, " @ ");
  return text;
}

// The number of between one and most digits at the start of text, and how many they were; false
// when text does not begin with a digit.
bool LeadingNumber(std::string_view text, std::size_t most, std::uint32_t& value,
                   std::size_t& digits) {
  digits = 0;
  while (digits < most && digits < text.size() && common::IsDigit(text[digits])) ++digits;
  return digits > 0 && common::ParseUnsigned(text.substr(0, digits), value);
}

}  // namespace

bool ReadDate(std::string_view text, CalendarDate& date, std::size_t& used) {
  std::uint32_t year = 0, month = 0, day = 0;
  std::size_t digits = 0;
  if (!LeadingNumber(text, 4, year, digits) || digits != 4) return false;
  if (year < kFirstEpochYear || year > kLastEpochYear) return false;
  used = 4;
  for (std::uint32_t* part : {&month, &day}) {
    if (used >= text.size() || text[used] != '-') return false;
    if (!LeadingNumber(text.substr(used + 1), 2, *part, digits)) return false;
    used += 1 + digits;
  }
  const auto d = static_cast<std::uint8_t>(day), m = static_cast<std::uint8_t>(month);
  const auto y = static_cast<std::uint16_t>(year);
  if (!IsCalendarDate(d, m, y)) return false;
  date = {y, m, d};
  return true;
}

EpochDateTime EpochToDateTime(const SatRecord& record) {
  return DateTimeOf(record.epochYear, record.epochDay);
}

void AppendDateTime(std::string& text, const EpochDateTime& t, std::string_view between) {
  common::AppendZeroPadded(text, t.day, 2);
  text += ' ';
  common::AppendMonthAbbreviation(text, t.month);
  text += ' ';
  common::AppendZeroPadded(text, t.year, 4);
  text += between;
  common::AppendZeroPadded(text, t.hour, 2);
  text += ':';
  common::AppendZeroPadded(text, t.minute, 2);
  text += ':';
  common::AppendZeroPadded(text, t.second, 2);
  text += 'z';
}

std::string FormatEpoch(const SatRecord& record) { return DateTimeText(EpochToDateTime(record)); }

std::uint16_t RealEpochYear(std::uint16_t readYear) {
  constexpr std::uint16_t kFirstTwoDigitYear = 1900;
  if (readYear < kFirstTwoDigitYear || readYear >= kFirstEpochYear) return readYear;
  return static_cast<std::uint16_t>(readYear + 100);
}

std::string FormatRealEpoch(const SatRecord& record) {
  return DateTimeText(DateTimeOf(RealEpochYear(record.epochYear), record.epochDay));
}

double EpochValue(const SatRecord& record) {
  std::int32_t years = (static_cast<std::int32_t>(record.epochYear) - 1900) * 1000;
  return static_cast<double>(years) + record.epochDay;
}

}  // namespace satdb
