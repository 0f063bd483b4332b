// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' side of the platform's test seam: the switches and what the platform asks.
#include "support/test_switches.h"

#include "platform/test_seam.h"

namespace {

int writesUntilFailure = -1;
bool cutBackFails = false;
const platform::LocalDate* fixedDate = nullptr;
const platform::LocalTime* fixedTime = nullptr;

}  // namespace

namespace testing_support {

void FailWriteAfter(int n) { writesUntilFailure = n; }

void FailCutBack(bool on) { cutBackFails = on; }

void UseFixedClock(const platform::LocalDate* date, const platform::LocalTime* time) {
  fixedDate = date;
  fixedTime = time;
}

}  // namespace testing_support

namespace platform {

bool InjectedWriteFailure() {
  if (writesUntilFailure < 0) return false;
  if (writesUntilFailure == 0) {
    writesUntilFailure = -1;  // one write fails; the run log's lines after it still go out
    return true;
  }
  --writesUntilFailure;
  return false;
}

bool InjectedCutBackFailure() { return cutBackFails; }

bool FixedLocalMoment(LocalMoment& moment) {
  if (fixedDate == nullptr || fixedTime == nullptr) return false;
  moment = {*fixedDate, *fixedTime};
  return true;
}

}  // namespace platform
