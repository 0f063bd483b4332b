// SPDX-License-Identifier: GPL-2.0-or-later
// A test-only switch that makes the Nth write to a file fail.
#include "platform/fault_injection.h"

namespace platform {
namespace {
int writesUntilFailure = -1;
bool cutBackFails = false;
}  // namespace

void FailCutBack(bool on) { cutBackFails = on; }

bool InjectedCutBackFailure() { return cutBackFails; }

void FailWriteAfter(int n) { writesUntilFailure = n; }

bool InjectedWriteFailure() {
  if (writesUntilFailure < 0) return false;
  if (writesUntilFailure == 0) {
    writesUntilFailure = -1;  // one write fails; the run log's lines after it still go out
    return true;
  }
  --writesUntilFailure;
  return false;
}

}  // namespace platform
