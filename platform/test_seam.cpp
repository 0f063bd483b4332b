// SPDX-License-Identifier: GPL-2.0-or-later
// The program's side of the test seam: no write is made to fail and the clock is the clock.
#include "platform/test_seam.h"

namespace platform {

bool InjectedWriteFailure() { return false; }

bool InjectedCutBackFailure() { return false; }

bool FixedLocalMoment(LocalMoment&) { return false; }

}  // namespace platform
