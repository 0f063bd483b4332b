// SPDX-License-Identifier: GPL-2.0-or-later
// Texts of dates for the run log and the epoch text: month names, dates and the time stamp.
#include "common/date_stamp.h"

#include <array>

#include "common/text_rules.h"

namespace common {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The last stamp made, and the date and time it shows.
std::string lastStamp;
platform::LocalDate lastDate;
platform::LocalTime lastTime;

// value right-aligned with blanks in width columns; a wider number is written whole.
std::string BlankPadded(unsigned value, std::size_t width) {
  return PadLeft(std::to_string(value), width);
}

}  // namespace

std::string MonthName(std::uint8_t month) {
  if (month >= 1 && month <= 12) return kMonthNames[month - 1];
  std::string unknown = "?";
  unknown += std::to_string(month);
  return unknown;
}

void AppendMonthAbbreviation(std::string& text, std::uint8_t month) {
  if (month >= 1 && month <= 12) {
    text.append(kMonthNames[month - 1], 3);
  } else {
    text.append(MonthName(month), 0, 3);
  }
}

std::string FormatDate(std::uint16_t day, std::uint16_t month, std::uint16_t year) {
  std::string text = BlankPadded(day, 2);
  if (month >= 1 && month <= 12) {
    text += ' ';
    text += std::string(kMonthNames[month - 1], 3);
  } else {
    text += " ???";
  }
  return text + BlankPadded(year, 5);
}

namespace {

std::string DateText(const platform::LocalDate& date) {
  return FormatDate(static_cast<std::uint16_t>(date.day), static_cast<std::uint16_t>(date.month),
                    static_cast<std::uint16_t>(date.year));
}

std::string TimeText(const platform::LocalTime& time) {
  return " @ " + BlankPadded(static_cast<unsigned>(time.hour), 2) + ":" +
         PadLeft(std::to_string(time.minute), 2, '0');
}

bool SameMinute(const platform::LocalDate& date, const platform::LocalTime& time,
                const platform::LocalDate& date2, const platform::LocalTime& time2) {
  return date.year == date2.year && date.month == date2.month && date.day == date2.day &&
         time.hour == time2.hour && time.minute == time2.minute;
}

}  // namespace

std::string StampNow(bool withTime) {
  if (withTime) return CurrentStamp();
  return DateText(platform::TodayLocal());
}

// A stamp reads the same for a whole minute: it is built anew only when the date or the time
// read differs from the last one's. The date and the time are read at one moment, so a line
// logged across midnight never pairs the old date with the new time.
const std::string& CurrentStamp() {
  const platform::LocalDate& date = platform::NowLocal().date;
  const platform::LocalTime& time = platform::NowLocal().time;
  if (lastStamp.empty() || !SameMinute(date, time, lastDate, lastTime)) {
    lastStamp = DateText(date) + TimeText(time);
    lastDate = date;
    lastTime = time;
  }
  return lastStamp;
}

}  // namespace common
