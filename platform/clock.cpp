// SPDX-License-Identifier: GPL-2.0-or-later
// The local date and time of day, to the minute.
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

// The local date and minute hold from the minute's first second to its last, so one
// time-zone conversion serves every call within that minute.
std::tm LocalNow() {
  static std::time_t minuteStart = 0;
  static bool known = false;
  static std::tm local{};  // as localtime_r left it, tm_sec included
  std::time_t now = std::time(nullptr);
  if (!known || now < minuteStart || now - minuteStart >= 60) {
    ::localtime_r(&now, &local);
    minuteStart = now - local.tm_sec;
    known = true;
  }
  return local;
}

}  // namespace

LocalDate TodayLocal() {
  std::tm local = LocalNow();
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

LocalTime TimeOfDayLocal() {
  std::tm local = LocalNow();
  return {local.tm_hour, local.tm_min};
}

LocalMoment NowLocal() {
  std::tm local = LocalNow();
  return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, {local.tm_hour, local.tm_min}};
}

}  // namespace platform
