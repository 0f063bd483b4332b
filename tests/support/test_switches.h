// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' side of the platform's test seam: switches that make writes fail and fix the
// clock. Only the unit tests link them; the program has the seam with every switch off.
#pragma once

#include "platform/clock.h"

namespace testing_support {

// After n more successful writes through AppendWhole, the next one fails as a full disk does
// (that one only). A negative n turns the switch off (the default).
void FailWriteAfter(int n);

// While on, the cut-back after a failed write through AppendWhole fails too.
void FailCutBack(bool on);

// The local clock reads this date and time; nullptr for both restores the clock.
void UseFixedClock(const platform::LocalDate* date, const platform::LocalTime* time);

}  // namespace testing_support
