// SPDX-License-Identifier: GPL-2.0-or-later
// Another program run to its end, and where this program's own file lies.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The folder of this program's own file, its links followed; empty when it cannot be told.
std::string OwnProgramFolder();

// True when path names a regular file this process may run.
bool IsRunnable(const std::string& path);

struct ProgramEnd {
  bool ran = false;    // the program was started and ended by itself
  int exitCode = -1;   // its exit status when it ran
  std::string reason;  // why it could not be started, or the signal that ended it
};

// Runs program (a path, or a name looked up on PATH) with arguments, its standard input,
// output and error this program's own, and waits for its end.
ProgramEnd RunProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace platform
