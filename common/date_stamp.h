// SPDX-License-Identifier: GPL-2.0-or-later
// Texts of dates for the run log and the epoch text: month names, dates and the time stamp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace common {

// "January" to "December" for 1 to 12; any other value gives "?" and the value in decimal.
std::string MonthName(std::uint8_t month);

// The first three characters of MonthName(month) appended to text.
void AppendMonthAbbreviation(std::string& text, std::uint8_t month);

// ' 5 Mar 1995': the day in 2 columns, the month's first three letters (" ???" for a month
// outside 1 to 12), the year in 5 columns. Wider numbers widen the text.
std::string FormatDate(std::uint16_t day, std::uint16_t month, std::uint16_t year);

// The current date and, with withTime, " @ " and the time: '15 Mar 1995 @ 14:30',
// ' 5 Mar 1995 @  9:07'. The date and the time are read at one moment.
std::string StampNow(bool withTime);

// StampNow(true), held until the next call: the run log's stamp without a new text per line.
const std::string& CurrentStamp();

}  // namespace common
