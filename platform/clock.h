// SPDX-License-Identifier: GPL-2.0-or-later
// The local date and time of day.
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

LocalDate TodayLocal();
LocalTime TimeOfDayLocal();

}  // namespace platform
