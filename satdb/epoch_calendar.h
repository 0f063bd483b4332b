// Day numbers of the British calendar and the epoch of a record as a date and UTC time.
#pragma once

#include <cstdint>
#include <string>

#include "satdb/sat_record.h"

namespace satdb {

// Julian Day Number of day/month/year; day 0 stands for the last day of the month before.
// Gregorian after 1752, the changeover year 1752, Julian with years from 25 March before.
std::int32_t DayNumber(std::uint8_t day, std::uint8_t month, std::uint16_t year);

// The date of a day number, packed as year * 65536 + month * 256 + day. Day numbers before
// 31 March of year 1 or after 30 November 65535 give the date of that first or last day.
std::int32_t DateOfDayNumber(std::int32_t dayNumber);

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
void EpochToDateTime(const SatRecord& record, std::uint16_t& year, std::uint8_t& month,
                     std::uint8_t& day, std::uint8_t& hour, std::uint8_t& minute,
                     std::uint8_t& second);

// 'DD Mon YYYY @ HH:MM:SSz', 23 characters.
std::string FormatEpoch(const SatRecord& record);

// The epoch as the element formats write it: (epochYear - 1900) * 1000 in 32-bit integers,
// plus epochDay. Year 1994 day 123.45678901 gives 94123.45678901, 2001 day 5.5 101005.5.
double EpochValue(const SatRecord& record);

}  // namespace satdb
