// SPDX-License-Identifier: GPL-2.0-or-later
// DOS text lines: every line end, Ctrl-Z, the 255-character cut and reads past the end.
#include "platform/text_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using testing_support::WriteFile;

// Checks the platform text reader by writing given bytes to a scratch file and reading them back
// line by line. LinesOf does the open, the reads and the close for the tests of line ends and long
// lines, so each of those also checks how reading stops; the last test calls the open alone. The
// table rows pair raw bytes with the lines they must give.
class TextReaderTest : public testing_support::ScratchTest {
 protected:
  // Every line of the text up to its end, then what two reads past the end give.
  std::vector<std::string> LinesOf(const std::string& bytes) {
    WriteFile("text", bytes);
    platform::TextReader file;
    EXPECT_TRUE(platform::OpenTextReader(file, "text"));
    std::vector<std::string> lines;
    std::string line;
    while (platform::ReadTextLine(file, line) == platform::LineRead::line) lines.push_back(line);
    // The read that finds no more lines must also empty the string, so that the last line cannot
    // be taken twice.
    EXPECT_EQ(line, "");
    EXPECT_EQ(platform::ReadTextLine(file, line), platform::LineRead::ended);
    EXPECT_TRUE(platform::TextEnded(file));
    platform::CloseTextReader(file);
    return lines;
  }
};

struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(TextReaderTest, LineEndsCtrlZAndTheEnd) {
  const std::vector<LineCase> cases = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"CR alone", "one\rtwo\r", {"one", "two"}},
      {"lone LF", "one\ntwo\n", {"one", "two"}},
      {"LF CR is two line ends", "one\n\rtwo", {"one", "", "two"}},
      {"CR CR LF", "one\r\r\ntwo", {"one", "", "two"}},
      {"no end after the last line", "one\r\ntwo", {"one", "two"}},
      {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}},
      {"Ctrl-Z mid-file ends the text", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
      {"Ctrl-Z at the end", "one\r\n\x1A", {"one"}},
      {"Ctrl-Z between CR and LF", "one\r\x1A\n", {"one"}},
      {"NUL is an ordinary character", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
      {"empty file", "", {}},
      {"head as FBB on Linux writes it",
       "SP KEPSRV < N0ABC\nKeps please\n=NOAA 15\r\n\n/EX\n",
       {"SP KEPSRV < N0ABC", "Keps please", "=NOAA 15", "", "/EX"}},
  };
  // In the CR CR LF row the first CR ends "one" and the second joins the LF as a single end, which
  // leaves one empty line.
  for (const LineCase& c : cases) {
    EXPECT_EQ(LinesOf(c.bytes), c.lines) << c.what;
  }
}

TEST_F(TextReaderTest, LongLinesKeepTheirFirst255Characters) {
  std::string long1(300, 'a');
  std::string long2 = std::string(255, 'b') + "c";
  // The 45 characters past the cut in the first line, and the c in the second, must not start
  // lines of their own.
  std::vector<std::string> lines = LinesOf(long1 + "\r\n" + long2 + "\nnext\r\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(255, 'a'));
  EXPECT_EQ(lines[1], std::string(255, 'b'));
  EXPECT_EQ(lines[2], "next");
}

TEST_F(TextReaderTest, AMegabyteLineCrossesBuffersAndIsCut) {
  std::string huge(1 << 20, 'x');
  // The empty line shows that the long one was skipped up to its own CR LF and no further.
  std::vector<std::string> lines = LinesOf(huge + "\r\n\r\nlast");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 255u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "last");
}

// Every line a reader gives up to the end of its text.
std::vector<std::string> RestOf(platform::TextReader& file) {
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadTextLine(file, line) == platform::LineRead::line) lines.push_back(line);
  return lines;
}

// The text read ahead after its first line, small or over a buffer, and grown after the open
// before anything was read: the lines ahead and the lines read on are the same, and every
// byte is read.
TEST_F(TextReaderTest, ReadAheadHoldsTheRestOfTheFileAsItIsNow) {
  struct Case {
    const char* what;
    std::string opened, added;
  };
  const std::vector<Case> cases = {
      {"a few lines", "SP KEPSRV < N0ABC\r\n=NOAA 19\r\n?\r\n/EX\r\n", ""},
      {"the first line alone", "SP KEPSRV < N0ABC\r\n", ""},
      {"over a buffer", "head\r\n" + std::string(20000, 'x') + "\r\nlast\r\n", ""},
      {"grown after the open", "head\r\none\r\n", "two\r\n" + std::string(9000, 'y') + "\r\n"},
  };
  for (const Case& c : cases) {
    WriteFile("text", c.opened);
    platform::TextReader file;
    ASSERT_TRUE(platform::OpenTextReader(file, "text")) << c.what;
    if (!c.added.empty()) WriteFile("text", c.opened + c.added);
    std::string first;
    ASSERT_EQ(platform::ReadTextLine(file, first), platform::LineRead::line) << c.what;
    ASSERT_TRUE(platform::ReadAhead(file, 1 << 20)) << c.what;
    std::vector<std::string> want = LinesOf(c.opened + c.added);
    want.erase(want.begin());
    platform::TextReader ahead = platform::LinesAhead(file);
    EXPECT_EQ(RestOf(ahead), want) << c.what;
    EXPECT_EQ(RestOf(file), want) << c.what;
    EXPECT_EQ(file.bytesRead, c.opened.size() + c.added.size()) << c.what;
    platform::CloseTextReader(file);
  }
}

TEST_F(TextReaderTest, ReadAheadRefusesMoreThanItMayHold) {
  WriteFile("text", "head\r\n" + std::string(10000, 'x') + "\r\n");
  platform::TextReader file;
  ASSERT_TRUE(platform::OpenTextReader(file, "text"));
  EXPECT_FALSE(platform::ReadAhead(file, 5000));
  platform::CloseTextReader(file);
}

TEST_F(TextReaderTest, MissingFileOrFolderDoesNotOpen) {
  platform::TextReader file;
  EXPECT_FALSE(platform::OpenTextReader(file, "missing"));
  EXPECT_FALSE(platform::OpenTextReader(file, ""));
  EXPECT_FALSE(platform::OpenTextReader(file, "."));
}

// A file is told the same through any name, from what a path's resolution found of it, or
// from the look at an appender's file when it opened it, else at its descriptor.
TEST_F(TextReaderTest, TheSameFileThroughItsResolutionOrItsAppender) {
  WriteFile("text", "line\r\n");
  ASSERT_EQ(::symlink("text", "link"), 0);
  platform::TextReader file;
  ASSERT_TRUE(platform::OpenTextReader(file, "LINK"));
  EXPECT_TRUE(platform::IsSameFile(file, platform::ResolvePath("text")));
  EXPECT_TRUE(platform::IsSameFile(file, platform::ResolvePath("link")));
  EXPECT_TRUE(platform::IsSameFile(file, platform::ResolvePath("TEXT")));
  EXPECT_FALSE(platform::IsSameFile(file, platform::ResolvePath("other")));
  // A path found missing is not looked at again.
  const platform::ResolvedPath later = platform::ResolvePath("later");
  ASSERT_EQ(::link("text", "later"), 0);
  EXPECT_FALSE(platform::IsSameFile(file, later));
  EXPECT_TRUE(platform::IsSameFile(file, platform::ResolvePath("later")));

  platform::TextAppender opened;
  ASSERT_EQ(platform::OpenForAppend(opened, "later"), platform::AppendOpen::opened);
  EXPECT_TRUE(platform::IsSameFile(file, opened));
  platform::TextAppender created;
  ASSERT_EQ(platform::OpenForAppend(created, "new"), platform::AppendOpen::created);
  EXPECT_FALSE(platform::IsSameFile(file, created));
  platform::TextReader message;
  ASSERT_TRUE(platform::OpenTextReader(message, "new"));
  EXPECT_TRUE(platform::IsSameFile(message, created));
  EXPECT_FALSE(platform::IsSameFile(message, opened));
}

}  // namespace
