// SPDX-License-Identifier: GPL-2.0-or-later
// The local date and time of day, to the minute, and the time in UTC.
#include "platform/clock.h"

#include <ctime>

#include "platform/test_seam.h"

namespace platform {
namespace {

// The local date and minute hold from the minute's first second to its last, so one
// time-zone conversion serves every call within that minute.
struct LocalMinute {
  std::time_t start = 0;
  bool known = false;
  LocalMoment moment;
};

LocalMinute current;
LocalMoment fixed;

const LocalMoment& LocalNow() {
  if (FixedLocalMoment(fixed)) return fixed;
  std::time_t now = std::time(nullptr);
  if (!current.known || now < current.start || now - current.start >= 60) {
    std::tm local{};
    ::localtime_r(&now, &local);
    current.start = now - local.tm_sec;
    current.known = true;
    current.moment = {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                      {local.tm_hour, local.tm_min}};
  }
  return current.moment;
}

}  // namespace

LocalDate TodayLocal() { return LocalNow().date; }

const LocalMoment& NowLocal() { return LocalNow(); }

double JulianNow() {
  constexpr double kUnixEpochJulian = 2440587.5;  // 1970-01-01 00:00 UTC
  return kUnixEpochJulian + static_cast<double>(std::time(nullptr)) / 86400.0;
}

}  // namespace platform
