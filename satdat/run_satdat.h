// SPDX-License-Identifier: GPL-2.0-or-later
// satdat: builds, inspects and converts satellite databases for KEPSRV and the BBS.
#pragma once

namespace satdat {

// The whole program, given the command line; returns the exit code: 0 success, 1 bad input,
// 2 a usage error.
int RunSatdat(int argc, const char* const* argv);

}  // namespace satdat
