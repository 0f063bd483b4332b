// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths on POSIX: backslashes as separators, names matched without regard to case, roots.
#include "platform/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scratch_dir.h"

namespace {

using testing_support::WriteFile;

class DosPathTest : public testing_support::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    ::mkdir("system", 0777);
    ::mkdir("system/sat", 0777);
    WriteFile("system/sat/satel.dat", "");
    WriteFile("Mail.In", "");
    WriteFile("mail.in", "");
    WriteFile("MAIL.in", "");
  }
};

TEST_F(DosPathTest, ResolvesBackslashesAndCase) {
  struct {
    const char* dos;
    const char* posix;
  } cases[] = {
      {"SYSTEM\\SAT\\SATEL.DAT", "system/sat/satel.dat"},
      {"system/sat/satel.dat", "system/sat/satel.dat"},
      {".\\System\\Sat\\Satel.Dat", "./system/sat/satel.dat"},
      {"mail.in", "mail.in"},                            // the exact name first
      {"MAIL.IN", "MAIL.in"},                            // else the first in byte order
      {"SYSTEM\\NEW\\FILE.TXT", "system/NEW/FILE.TXT"},  // unmatched parts kept as written
      {"NEW.LOG", "NEW.LOG"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::ResolveDosPath(c.dos), c.posix) << c.dos;
}

TEST_F(DosPathTest, AbsolutePathsKeepTheirRoot) {
  std::string absolute = dir.path + "\\SYSTEM\\SAT\\SATEL.DAT";
  EXPECT_EQ(platform::ResolveDosPath(absolute), dir.path + "/system/sat/satel.dat");
}

}  // namespace
