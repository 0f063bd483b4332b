// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh temporary folder made the current directory for one test, and small file helpers.
#pragma once

#include <gtest/gtest.h>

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

// A test that runs in its own scratch folder, removed again after it.
class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = EnterScratchDir(); }
  void TearDown() override { LeaveScratchDir(dir); }

  ScratchDir dir;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// The names in folder, hidden ones included, in byte order, each followed by an LF.
std::string Listing(const std::string& folder);

}  // namespace testing_support
