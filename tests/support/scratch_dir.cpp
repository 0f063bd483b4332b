// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh temporary folder made the current directory for one test, and small file helpers.
#include "support/scratch_dir.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace testing_support {

// An empty path in the result means that no scratch folder was entered; previous is empty when the
// current directory could not be read.
ScratchDir EnterScratchDir() {
  ScratchDir dir;
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) != nullptr) dir.previous = cwd;
  char pattern[] = "/tmp/kepsrv-test-XXXXXX";
  if (::mkdtemp(pattern) != nullptr) dir.path = pattern;
  // Clearing the path keeps LeaveScratchDir from removing a folder the test never ran in.
  if (!dir.path.empty() && ::chdir(dir.path.c_str()) != 0) dir.path.clear();
  return dir;
}

// Goes back before removing, as the scratch folder is still the current directory. If the way back
// fails, the folder stays in place. The error code keeps a failed removal from throwing in a
// test's teardown.
void LeaveScratchDir(ScratchDir& dir) {
  if (!dir.previous.empty() && ::chdir(dir.previous.c_str()) != 0) return;
  std::error_code error;
  if (!dir.path.empty()) std::filesystem::remove_all(dir.path, error);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened reads as an empty string, just like an empty file; FileExists tells
// them apart.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool FileExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// A folder that can't be read gives an empty string, and an error on the way ends the list early.
std::string Listing(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator at(folder, error), end; !error && at != end;
       at.increment(error)) {
    names.push_back(at->path().filename().string());
  }
  // The directory iterator gives names in no fixed order, so they are sorted to make the text
  // comparable.
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

}  // namespace testing_support
