// SPDX-License-Identifier: GPL-2.0-or-later
// A test-only switch that makes the Nth write to a file fail, to exercise error paths.
#pragma once

namespace platform {

// After n more successful writes through AppendWhole, the next one fails as a full disk does
// (that one only).
// A negative n turns the switch off (the default). Unit tests only: the program never sets it.
void FailWriteAfter(int n);

// True when the switch says the write about to happen must fail; counts the write otherwise.
bool InjectedWriteFailure();

// While on, the cut-back after a failed write through AppendWhole fails too. Unit tests only.
void FailCutBack(bool on);
bool InjectedCutBackFailure();

}  // namespace platform
