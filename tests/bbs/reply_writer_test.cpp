// SPDX-License-Identifier: GPL-2.0-or-later
// The framing rules of the import file: control bytes, the "/" guard, the subject cut, and
// the reply-size counts that stay those of the text as given.
#include "bbs/reply_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "common/control_bytes.h"

namespace {

using bbs::LineRole;
using bbs::SafeImportLine;
using namespace std::string_literals;

TEST(ControlBytes, EveryControlByteButTheTabIsABlank) {
  for (int c = 0; c < 256; ++c) {
    bool control = (c < 32 && c != 9) || c == 127;
    EXPECT_EQ(common::IsControlByte(static_cast<unsigned char>(c)), control) << c;
  }
  const std::string hostile = "a\0b\rc\nd\x1a" "e\x1b" "f\x7f" "g\th\xfa"s;
  EXPECT_EQ(common::BlankControlBytes(hostile),
            "a b c d e f g\th\xfa");
}

TEST(SafeImportLine, LinesThatTheBbsWouldReadAsCommands) {
  struct {
    std::string text;
    std::string body;     // as a body line
    std::string subject;  // as a subject line
  } cases[] = {
      {"/EX", " /EX", " /EX"},
      {"/ex Satellite not found.", " /ex Satellite not found.", " /ex Satellite not found."},
      {"/ABORT", " /ABORT", " /ABORT"},
      {"/", " /", " /"},
      {"//EX", " //EX", " //EX"},
      {" /EX", " /EX", " /EX"},
      {"\0/EX"s, " /EX", " /EX"},
      {"\r/EX", " /EX", " /EX"},
      {"x\0SP N0XYZ < N0SYS"s, "x SP N0XYZ < N0SYS", "x SP N0XYZ < N0SYS"},
      {"x\r\n/EX", "x  /EX", "x  /EX"},
      {"R: @:X $:ARRL43", "R: @:X $:ARRL43", "R: @:X $:ARRL43"},
      {"*** EOF", "*** EOF", "*** EOF"},
      {"\tTab", "\tTab", "\tTab"},
      {"", "", ""},
      {std::string(59, 'S') + "XY", std::string(59, 'S') + "XY", std::string(59, 'S') + "X"},
      {"/" + std::string(70, 'S'), " /" + std::string(70, 'S'), " /" + std::string(58, 'S')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeImportLine(c.text, LineRole::body), c.body) << c.text;
    EXPECT_EQ(SafeImportLine(c.text, LineRole::subject), c.subject) << c.text;
  }
}

TEST(ReplyWriter, OnlyTheEndLineIsWrittenAsItStands) {
  bbs::ReplyWriter writer;
  bbs::WriteSubject(writer, "Re: " + std::string(80, 's'));
  bbs::WriteLine(writer, "/EX");
  bbs::WritePieces(writer, "/AB", " Satellite not found.");
  bbs::WriteEndLine(writer);
  EXPECT_EQ(writer.message,
            "Re: " + std::string(56, 's') + "\r\n /EX\r\n /AB Satellite not found.\r\n/EX\r\n");
}

TEST(ReplyWriter, CountsTheLinesAsGivenNotAsGuarded) {
  bbs::ReplyWriter writer;
  std::int32_t replySize = 10;
  bbs::WriteCountedLines(writer, {"/EX", "a\0b"s}, replySize);
  EXPECT_EQ(writer.message, " /EX\r\na b\r\n");
  EXPECT_EQ(replySize, 10 + 5 + 5);
}

}  // namespace
