// SPDX-License-Identifier: GPL-2.0-or-later
// The files of examples/: the configuration that the usage screen prints, the help text and
// the sample message, in the form the BBS and KEPSRV read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ProgramRun;
using testing_support::ReadFile;

const std::string kExamples = std::string(KEPSRV_SOURCE_DIR) + "/examples/";

// The lines of text whose every line ends in CR LF; a line without it fails the test.
std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0, end;
  while ((end = text.find('\n', at)) != std::string::npos) {
    EXPECT_TRUE(end > at && text[end - 1] == '\r') << "line " << lines.size() + 1;
    lines.push_back(text.substr(at, end > at ? end - at - 1 : 0));
    at = end + 1;
  }
  EXPECT_EQ(at, text.size()) << "the text does not end in CR LF";
  return lines;
}

TEST(Examples, ConfigurationIsTheUsageScreensButForTheDatabase) {
  ProgramRun usage = testing_support::RunProgram(KEPSRV_BINARY, {}, "/");
  std::vector<std::string> screen = CrLfLines(usage.out);
  auto first = std::find(screen.begin(), screen.end(), "    ; KEPSRV Configuration File");
  auto last = std::find(screen.begin(), screen.end(), "    ; End of file.");
  ASSERT_TRUE(first != screen.end() && last != screen.end());
  std::vector<std::string> expected(first, last + 1);
  auto database = std::find(expected.begin(), expected.end(), "      SYSTEM\\SAT\\SATEL.DAT");
  ASSERT_NE(database, expected.end());
  *database = "      SATEL.DAT";
  database = expected.insert(
      database,
      {
          "    ; (The default is SYSTEM\\SAT\\SATEL.DAT; this example reads SATEL.DAT from",
          "    ; the current directory, where the demo builds it.)",
          "    ;",
      });
  // The note of what pass requests need, after the limit's own comment.
  auto limit = std::find(expected.begin(), expected.end(),
                         "    ; of 2,500 bytes and a maximum of 65,432 bytes.");
  ASSERT_NE(limit, expected.end());
  expected.insert(
      limit + 2,
      {
          "    ; (Pass requests, with passes=on after the five values, need 10000 or more:",
          "    ; a timetable of 40 rows alone takes about 4 KB.)",
          "    ;",
      });
  EXPECT_EQ(CrLfLines(ReadFile(kExamples + "KEPSRV.CFG")), expected);
}

TEST(Examples, HelpTextFitsAScreenAndCannotEndAMessage) {
  std::vector<std::string> lines = CrLfLines(ReadFile(kExamples + "KEPSRV.HLP"));
  ASSERT_GT(lines.size(), 10u);
  for (const std::string& line : lines) {
    EXPECT_LT(line.size(), 80u) << line;
    // The BBS takes such lines at the start of a line for the end of a message.
    EXPECT_NE(line.substr(0, 3), "/EX") << line;
    EXPECT_NE(line, "#");
    EXPECT_EQ(line.find('\x1a'), std::string::npos);
  }
}

TEST(Examples, MessageIsAddressedToKepsrvAndEnds) {
  std::vector<std::string> lines = CrLfLines(ReadFile(kExamples + "MESSAGE.TXT"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.front(), "SP KEPSRV < N0CALL");
  EXPECT_EQ(lines.back(), "/EX");
  for (const char* command : {"=", "#", "-N", "-P", "?", "*"}) {
    EXPECT_TRUE(std::any_of(lines.begin() + 2, lines.end(), [&](const std::string& line) {
      return line.compare(0, std::string(command).size(), command) == 0;
    })) << command;
  }
}

// The worked example of the extensions in README.md: the lines between its markers are what
// kepsrv answers to the example, against the real 2018 database.
TEST(Examples, ReadmePassExampleIsWhatKepsrvAnswers) {
  const std::string readme = ReadFile(std::string(KEPSRV_SOURCE_DIR) + "/README.md");
  const std::string begin = "<!-- passes example: checked by tests/satdat/examples_test.cpp -->\n";
  const std::size_t from = readme.find(begin);
  const std::size_t to = readme.find("<!-- end of passes example -->");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to);
  std::vector<std::string> shown;
  std::string block = readme.substr(from + begin.size(), to - from - begin.size());
  for (std::size_t at = 0, end; (end = block.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = block.substr(at, end - at);
    ASSERT_EQ(line.substr(0, 4), "    ") << line;
    shown.push_back(line.substr(4));
  }

  testing_support::ScratchDir dir = testing_support::EnterScratchDir();
  testing_support::WriteFile(
      "SATEL.DAT", ReadFile(std::string(KEPSRV_SOURCE_DIR) + "/tests/data/real-2018/SATEL.DAT"));
  testing_support::WriteFile("KEPSRV.HLP", ReadFile(kExamples + "KEPSRV.HLP"));
  testing_support::WriteFile("KEPSRV.CFG",
                             "SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nN0BBS\r\n4567\r\n"
                             "passes=on\r\nhints=on\r\nlocator=JO62QM\r\ndays=1\r\n");
  testing_support::WriteFile("MESSAGE.TXT",
                             "SP KEPSRV < N0CALL\r\nWhen can I hear the ISS?\r\n"
                             "!ISS JO62QM 2018-01-21 0:47\r\n=ao 7\r\n/EX\r\n");
  ProgramRun run = testing_support::RunProgram(KEPSRV_BINARY, {"MESSAGE.TXT"}, dir.path);
  EXPECT_EQ(run.exitCode, 0);
  std::vector<std::string> reply = CrLfLines(ReadFile("MAIL.IN"));
  testing_support::LeaveScratchDir(dir);
  auto first = std::find(reply.begin(), reply.end(), shown.front());
  ASSERT_NE(first, reply.end());
  EXPECT_EQ(std::vector<std::string>(
                first, first + std::min<std::ptrdiff_t>(reply.end() - first,
                                                        static_cast<std::ptrdiff_t>(shown.size()))),
            shown);
}

}  // namespace
