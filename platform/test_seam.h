// SPDX-License-Identifier: GPL-2.0-or-later
// What the platform asks of the tests before a write and a reading of the clock.
//
// The program, satdat, the benchmarks and the fuzz targets link platform/test_seam.cpp, in
// which no switch is ever on. The unit tests link tests/support/test_switches.cpp in its
// place, which defines the same functions and the switches that set them, so that no test
// switch is built into the program.
#pragma once

#include "platform/clock.h"

namespace platform {

// True when the write about to happen through AppendWhole must fail as on a full disk.
bool InjectedWriteFailure();

// True when the cut-back after a failed write through AppendWhole must fail too.
bool InjectedCutBackFailure();

// True, with the moment, when the local clock is to read that moment.
bool FixedLocalMoment(LocalMoment& moment);

}  // namespace platform
