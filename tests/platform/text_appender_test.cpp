// SPDX-License-Identifier: GPL-2.0-or-later
// Appending to text files: the Ctrl-Z cut, creating only what is missing, failed writes undone.
#include "platform/text_appender.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/scratch_dir.h"
#include "support/test_switches.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

class TextAppenderTest : public testing_support::ScratchTest {
 protected:
  void TearDown() override {
    testing_support::FailWriteAfter(-1);
    testing_support::FailCutBack(false);
    ScratchTest::TearDown();
  }

  // The file's bytes after opening it for appending and adding "NEW".
  std::string AfterAppend(const std::string& before) {
    WriteFile("file", before);
    platform::TextAppender file;
    EXPECT_EQ(platform::OpenForAppend(file, "file"), platform::AppendOpen::opened);
    EXPECT_EQ(platform::AppendWhole(file, "NEW"), platform::AppendResult::written);
    platform::CloseAppender(file);
    return ReadFile("file");
  }
};

TEST_F(TextAppenderTest, CutsOnlyTheCtrlZBytesThatEndTheFile) {
  EXPECT_EQ(AfterAppend("text\r\n"), "text\r\nNEW");
  EXPECT_EQ(AfterAppend("text\r\n\x1A"), "text\r\nNEW");
  EXPECT_EQ(AfterAppend("text\r\n\x1A\x1A\x1A"), "text\r\nNEW");
  EXPECT_EQ(AfterAppend("\x1A\x1A"), "NEW");
  EXPECT_EQ(AfterAppend(""), "NEW");
  // A Ctrl-Z with other text after it is another program's text, however near the end.
  EXPECT_EQ(AfterAppend("te\x1Axt\x1A"), "te\x1AxtNEW");
  EXPECT_EQ(AfterAppend("body \x1A line\r\n/EX\r\n"), "body \x1A line\r\n/EX\r\nNEW");
  // A run of padding longer than one read of the tail goes whole.
  EXPECT_EQ(AfterAppend("a\r\n" + std::string(300, '\x1A')), "a\r\nNEW");
  std::string text = std::string(200, 'b') + "\x1A" + std::string(127, 'b');
  EXPECT_EQ(AfterAppend(text + std::string(129, '\x1A')), text + "NEW");
}

TEST_F(TextAppenderTest, CreatesOnlyAMissingFile) {
  platform::TextAppender file;
  EXPECT_EQ(platform::OpenForAppend(file, "NEW.TXT"), platform::AppendOpen::created);
  platform::CloseAppender(file);
  EXPECT_TRUE(testing_support::FileExists("NEW.TXT"));
  ::mkdir("folder", 0777);
  EXPECT_EQ(platform::OpenForAppend(file, "folder"), platform::AppendOpen::failed);
  EXPECT_EQ(platform::OpenForAppend(file, ""), platform::AppendOpen::failed);
  EXPECT_EQ(platform::OpenForAppend(file, "no/such/folder/file"), platform::AppendOpen::failed);
  // A name that exists but leads nowhere is never created through.
  ASSERT_EQ(::symlink("no/such/target", "dangling"), 0);
  EXPECT_EQ(platform::OpenForAppend(file, "dangling"), platform::AppendOpen::failed);
}

TEST_F(TextAppenderTest, AFailedWriteIsCutBackToTheSizeBefore) {
  WriteFile("file", "kept\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "file"), platform::AppendOpen::opened);
  testing_support::FailWriteAfter(1);
  EXPECT_EQ(platform::AppendWhole(file, "first\r\n"), platform::AppendResult::written);
  EXPECT_EQ(platform::AppendWhole(file, "second message\r\n"), platform::AppendResult::cutBack);
  testing_support::FailWriteAfter(-1);
  EXPECT_EQ(platform::AppendWhole(file, "third\r\n"), platform::AppendResult::written);
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("file"), "kept\r\nfirst\r\nthird\r\n");
}

TEST_F(TextAppenderTest, AFailedCutBackIsReported) {
  WriteFile("file", "kept\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "file"), platform::AppendOpen::opened);
  testing_support::FailWriteAfter(0);
  testing_support::FailCutBack(true);
  EXPECT_EQ(platform::AppendWhole(file, "message\r\n"), platform::AppendResult::notCutBack);
  testing_support::FailCutBack(false);
  platform::CloseAppender(file);
  EXPECT_EQ(ReadFile("file"), "kept\r\nmess");  // the half written before the failure
}

// A reader that took the lock, read the file and removed it, or put another in its place.
TEST_F(TextAppenderTest, TheLockIsTakenOnTheFileThePathNamesNow) {
  WriteFile("file", "kept\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "file"), platform::AppendOpen::opened);
  platform::FileIdentity identity;
  bool identified;
  EXPECT_EQ(platform::LockNamedFile(file, identity, identified), platform::NamedLock::same);
  EXPECT_TRUE(identified);
  EXPECT_EQ(identity.size, 6u);
  platform::UnlockAppender(file);
  ASSERT_EQ(::unlink("file"), 0);
  EXPECT_EQ(platform::LockNamedFile(file, identity, identified),
            platform::NamedLock::reopened);  // created
  EXPECT_EQ(identity.size, 0u);
  EXPECT_EQ(platform::AppendLocked(file, "one\r\n"), platform::AppendResult::written);
  platform::UnlockAppender(file);
  EXPECT_EQ(ReadFile("file"), "one\r\n");
  WriteFile("other", "another's\r\n\x1A\x1A");
  ASSERT_EQ(::rename("other", "file"), 0);
  EXPECT_EQ(platform::LockNamedFile(file, identity, identified),
            platform::NamedLock::reopened);  // its padding cut
  EXPECT_EQ(identity.size, 11u);             // as it is once cut
  EXPECT_EQ(platform::AppendLocked(file, "two\r\n"), platform::AppendResult::written);
  platform::UnlockAppender(file);
  EXPECT_EQ(ReadFile("file"), "another's\r\ntwo\r\n");
  ASSERT_EQ(::unlink("file"), 0);
  ASSERT_EQ(::mkdir("file", 0777), 0);  // nothing can be opened there: nothing is written
  EXPECT_EQ(platform::LockNamedFile(file, identity, identified), platform::NamedLock::failed);
  EXPECT_FALSE(identified);
  platform::CloseAppender(file);
}

// A message written in a stretch made first at the end it was asked for, and the stretch of a
// failed write removed with what follows it moved down.
TEST_F(TextAppenderTest, AStretchIsWrittenOnlyAtTheSizeAskedForAndRemovedWhole) {
  WriteFile("file", "kept\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "file"), platform::AppendOpen::opened);
  EXPECT_EQ(platform::AppendInPlace(file, 5, "late\r\n"), platform::AppendResult::grown);
  EXPECT_EQ(platform::AppendInPlace(file, 6, "first\r\n"), platform::AppendResult::written);
  testing_support::FailWriteAfter(0);
  EXPECT_EQ(platform::AppendInPlace(file, 13, "second\r\n"), platform::AppendResult::cutBack);
  EXPECT_EQ(ReadFile("file"), "kept\r\nfirst\r\n");
  testing_support::FailWriteAfter(0);
  testing_support::FailCutBack(true);
  EXPECT_EQ(platform::AppendInPlace(file, 13, "third\r\n"), platform::AppendResult::notCutBack);
  EXPECT_EQ(ReadFile("file"), std::string("kept\r\nfirst\r\nthi\0\0\0\0", 20));
  std::string text = ReadFile("file") + "after" + std::string(100000, 'a');
  WriteFile("file", text);
  ASSERT_TRUE(platform::RemoveStretch(file, 13, 7));
  EXPECT_EQ(ReadFile("file"), "kept\r\nfirst\r\nafter" + std::string(100000, 'a'));
  platform::CloseAppender(file);
}

// A file whose messages go into stretches is opened to write at offsets; an append at the end
// goes after whatever another program appended meanwhile, and the stretches still go where
// they are asked for afterwards.
TEST_F(TextAppenderTest, AFileOpenedToWriteAtOffsetsStillAppendsAtItsEnd) {
  WriteFile("file", "kept\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "file", platform::AppendWrites::atOffsets),
            platform::AppendOpen::opened);
  EXPECT_EQ(platform::AppendInPlace(file, 6, "first\r\n"), platform::AppendResult::written);
  const int other = ::open("file", O_WRONLY | O_APPEND);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::write(other, "other\r\n", 7), 7);
  ::close(other);
  EXPECT_EQ(platform::AppendWhole(file, "end\r\n"), platform::AppendResult::written);
  EXPECT_EQ(platform::AppendInPlace(file, 25, "last\r\n"), platform::AppendResult::written);
  EXPECT_EQ(ReadFile("file"), "kept\r\nfirst\r\nother\r\nend\r\nlast\r\n");
  platform::TextAppender created;
  ASSERT_EQ(platform::OpenForAppend(created, "NEW.TXT", platform::AppendWrites::atOffsets),
            platform::AppendOpen::created);
  EXPECT_EQ(platform::AppendInPlace(created, 0, "one\r\n"), platform::AppendResult::written);
  EXPECT_EQ(ReadFile("NEW.TXT"), "one\r\n");
}

// A path that its resolution found missing is created at once, and a file another run made
// there meanwhile is appended to as it is.
TEST_F(TextAppenderTest, AFileFoundMissingIsCreatedUnlessAnotherRunMadeIt) {
  const platform::ResolvedPath path = platform::ResolvePath("MAIL.IN");
  ASSERT_TRUE(path.missing);
  WriteFile("MAIL.IN", "another run's\r\n");
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, path), platform::AppendOpen::opened);
  EXPECT_EQ(platform::AppendWhole(file, "mine\r\n"), platform::AppendResult::written);
  EXPECT_EQ(ReadFile("MAIL.IN"), "another run's\r\nmine\r\n");
  ASSERT_EQ(::unlink("MAIL.IN"), 0);
  EXPECT_EQ(platform::OpenForAppend(file, path), platform::AppendOpen::created);
}

// A file the system lets be written at its end only refuses a descriptor that writes at
// offsets: it is opened to write at its end, as before its appends were made in stretches.
TEST_F(TextAppenderTest, AnAppendOnlyFileIsOpenedToWriteAtItsEnd) {
  WriteFile("file", "kept\r\n");
  const int fd = ::open("file", O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
      (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no append-only files here (root on a file system that has them)";
  }
  platform::TextAppender file;
  EXPECT_EQ(platform::OpenForAppend(file, "file", platform::AppendWrites::atOffsets),
            platform::AppendOpen::opened);
  EXPECT_FALSE(file.atOffsets);
  EXPECT_EQ(platform::AppendWhole(file, "NEW"), platform::AppendResult::written);
  platform::CloseAppender(file);
  flags &= ~FS_APPEND_FL;
  EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
  ::close(fd);
  EXPECT_EQ(ReadFile("file"), "kept\r\nNEW");
}

TEST_F(TextAppenderTest, AFullDeviceReportsFailure) {
  platform::TextAppender file;
  ASSERT_EQ(platform::OpenForAppend(file, "/dev/full"), platform::AppendOpen::opened);
  EXPECT_EQ(platform::AppendWhole(file, "message\r\n"), platform::AppendResult::cutBack);
  platform::CloseAppender(file);
}

}  // namespace
