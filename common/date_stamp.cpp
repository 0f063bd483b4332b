// SPDX-License-Identifier: GPL-2.0-or-later
// Texts of dates for the run log and the epoch text: month names, dates and the time stamp.
#include "common/date_stamp.h"

#include <array>

namespace common {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

const platform::LocalDate* fixedDate = nullptr;
const platform::LocalTime* fixedTime = nullptr;

// value right-aligned with blanks in width columns; a wider number is written whole.
std::string BlankPadded(unsigned value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace

std::string MonthName(std::uint8_t month) {
  if (month >= 1 && month <= 12) return kMonthNames[month - 1];
  std::string unknown = "?";
  unknown += std::to_string(month);
  return unknown;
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

std::string StampNow(bool withTime) {
  platform::LocalDate date = fixedDate ? *fixedDate : platform::TodayLocal();
  std::string stamp = FormatDate(static_cast<std::uint16_t>(date.day),
                                 static_cast<std::uint16_t>(date.month),
                                 static_cast<std::uint16_t>(date.year));
  if (!withTime) return stamp;
  platform::LocalTime time = fixedTime ? *fixedTime : platform::TimeOfDayLocal();
  std::string minute = std::to_string(time.minute);
  if (minute.size() < 2) minute.insert(0, 1, '0');
  return stamp + " @ " + BlankPadded(static_cast<unsigned>(time.hour), 2) + ":" + minute;
}

void UseFixedClockForTests(const platform::LocalDate* date, const platform::LocalTime* time) {
  fixedDate = date;
  fixedTime = time;
}

}  // namespace common
