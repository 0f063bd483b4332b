// SPDX-License-Identifier: GPL-2.0-or-later
// The local date and time of day.
#include "platform/clock.h"

#include <ctime>

namespace platform {
namespace {

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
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

}  // namespace platform
