// SPDX-License-Identifier: GPL-2.0-or-later
// A program of the build run in a folder, with its output and exit code collected.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
  int exitCode = -1;  // -1 when it could not be run or did not exit normally
  std::string out;    // standard output
  std::string err;    // standard error
};

// Runs binary with args in folder (standard input the null device) and waits for it.
ProgramRun RunProgram(const std::string& binary, const std::vector<std::string>& args,
                      const std::string& folder);

}  // namespace testing_support
