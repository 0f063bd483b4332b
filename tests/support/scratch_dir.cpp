// SPDX-License-Identifier: GPL-2.0-or-later
// A fresh temporary folder made the current directory for one test, and small file helpers.
#include "support/scratch_dir.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace testing_support {

ScratchDir EnterScratchDir() {
  ScratchDir dir;
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd) != nullptr) dir.previous = cwd;
  char pattern[] = "/tmp/kepsrv-test-XXXXXX";
  if (::mkdtemp(pattern) != nullptr) dir.path = pattern;
  if (!dir.path.empty() && ::chdir(dir.path.c_str()) != 0) dir.path.clear();
  return dir;
}

void LeaveScratchDir(ScratchDir& dir) {
  if (!dir.previous.empty() && ::chdir(dir.previous.c_str()) != 0) return;
  if (!dir.path.empty()) {
    std::string command = "rm -rf '" + dir.path + "'";
    if (std::system(command.c_str()) != 0) return;
  }
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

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

}  // namespace testing_support
