// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths on POSIX: backslashes as separators, names matched without regard to case, roots.
#include "platform/dos_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

// A name is opened as written where it opens, and elsewhere where ResolveDosPath names it;
// missing only where it stayed as written and nothing was there.
TEST_F(DosPathTest, OpensAsWrittenElseWhereTheResolutionNamesIt) {
  ASSERT_EQ(::symlink("no/such/target", "dangling"), 0);
  struct {
    const char* dos;
    const char* path;
    int error;  // 0 where it opens
    bool missing;
  } cases[] = {
      {"SYSTEM\\SAT\\SATEL.DAT", "system/sat/satel.dat", 0, false},
      {"system/sat/satel.dat", "system/sat/satel.dat", 0, false},
      {"mail.in", "mail.in", 0, false},
      {"MAIL.IN", "MAIL.in", 0, false},
      {"NEW.LOG", "NEW.LOG", ENOENT, true},
      {"SYSTEM\\NEW\\FILE.TXT", "system/NEW/FILE.TXT", ENOENT, false},
      {"dangling", "dangling", ENOENT, true},  // a link that leads nowhere keeps its name
      {"DANGLING", "dangling", ENOENT, false},
      {"system/sat/satel.dat/x", "system/sat/satel.dat/x", ENOTDIR, false},
      {"SYSTEM\\SAT\\SATEL.DAT\\X", "system/sat/satel.dat/X", ENOTDIR, false},
      {"", "", ENOENT, false},
  };
  for (const auto& c : cases) {
    platform::ResolvedPath path;
    const int fd = platform::OpenDosPath(c.dos, O_RDONLY, path);
    const int error = fd >= 0 ? 0 : errno;
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(error, c.error) << c.dos;
    EXPECT_EQ(path.text, c.path) << c.dos;
    EXPECT_EQ(path.text, platform::ResolveDosPath(c.dos)) << c.dos;
    EXPECT_EQ(path.missing, c.missing) << c.dos;
  }
}

// What the look that resolved a path found is kept with it: a file that is no link by its
// device and inode, a name that nothing has as missing; a link, or a name found in another
// case, as neither.
TEST_F(DosPathTest, AResolvedPathKeepsWhatItsLookFound) {
  ASSERT_EQ(::symlink("mail.in", "link"), 0);
  struct stat file;
  ASSERT_EQ(::stat("mail.in", &file), 0);
  const platform::ResolvedPath exact = platform::ResolvePath("mail.in");
  EXPECT_TRUE(exact.identified);
  EXPECT_EQ(exact.device, static_cast<unsigned long long>(file.st_dev));
  EXPECT_EQ(exact.inode, static_cast<unsigned long long>(file.st_ino));
  EXPECT_FALSE(exact.missing);
  struct {
    const char* dos;
    const char* path;
    bool missing;
  } cases[] = {
      {"link", "link", false},
      {"MAIL.IN", "MAIL.in", false},
      {"NEW.LOG", "NEW.LOG", true},
      {"NEW\\FILE.TXT", "NEW/FILE.TXT", true},
      {"SYSTEM\\NEW.TXT", "system/NEW.TXT", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    const platform::ResolvedPath path = platform::ResolvePath(c.dos);
    EXPECT_EQ(path.text, c.path) << c.dos;
    EXPECT_EQ(path.missing, c.missing) << c.dos;
    EXPECT_FALSE(path.identified) << c.dos;
  }
}

}  // namespace
