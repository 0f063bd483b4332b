// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh temporary folder made the current directory for one test, and small file helpers.
#pragma once

#include <string>

namespace testing_support {

struct ScratchDir {
  std::string path;
  std::string previous;
};

// Creates a fresh folder under /tmp and changes into it.
ScratchDir EnterScratchDir();

// Changes back to the previous folder and removes the scratch folder with what it holds.
void LeaveScratchDir(ScratchDir& dir);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace testing_support
