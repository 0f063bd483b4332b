// SPDX-License-Identifier: GPL-2.0-or-later
// The local date and time of day, to the minute, and the time in UTC.
#pragma once

namespace platform {

struct LocalDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;
};

struct LocalTime {
  int hour = 0;
  int minute = 0;
};

struct LocalMoment {
  LocalDate date;
  LocalTime time;
};

LocalDate TodayLocal();

// The date and the time of day read at one moment, so that they never straddle midnight;
// held until the next call.
const LocalMoment& NowLocal();

// The current time as a Julian date, UTC.
double JulianNow();

}  // namespace platform
