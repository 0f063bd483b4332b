// SPDX-License-Identifier: GPL-2.0-or-later
// The framing rules of the import file: control bytes, the "/" guard, the subject cut, and
// the reply size, counted as the text was given and never wrapping.
#include "bbs/reply_writer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/control_bytes.h"
#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "support/sat7_record.h"

namespace {

using bbs::LineRole;
using bbs::SafeImportLine;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// A byte from 128 up counts as a letter, not as a control byte, so \xfa passes through the
// blanking unchanged, as does the tab.
TEST(ControlBytes, EveryControlByteButTheTabIsABlank) {
  for (int c = 0; c < 256; ++c) {
    bool control = (c < 32 && c != 9) || c == 127;
    EXPECT_EQ(common::IsControlByte(static_cast<unsigned char>(c)), control) << c;
  }
  // The literals are split because a hex escape takes in each hex digit that follows it: "\x1a"
  // with the "e" joined on would be read as one escape. The s suffix makes a std::string of the
  // full length, so the text does not end at the \0.
  const std::string hostile =
      "a\0b\rc\nd\x1a"
      "e\x1b"
      "f\x7f"
      "g\th\xfa"s;
  EXPECT_EQ(common::BlankControlBytes(hostile), "a b c d e f g\th\xfa");
}

// A guard blank goes only before a "/" in the first column. A control byte in front of the "/"
// turns into that blank itself, so "\0/EX" gets one blank and not two. A line end inside the text
// becomes blanks too, which keeps "x\r\n/EX" on one line.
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
  // The subject is cut to 60 characters after the guard blank is added, so that blank uses one of
  // them: "/" and 70 letters come out as a blank, the "/" and 58 letters. A body line keeps its
  // full length.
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

// The reply refers to the writer and the size, so both grow with each answer. "/EX" counts 3 + 2
// for its line end although 4 + 2 bytes are written, and "a\0b" also counts 5. A FixedCount
// replaces the length of its line: "/AB" adds 7. From 10 the total is 27.
TEST(ReplyWriter, CountsTheLinesAsGivenNotAsGuarded) {
  bbs::ReplyWriter writer;
  bbs::ReplySize replySize{10};
  bbs::CountedReply reply{writer, replySize};
  bbs::Answer(reply, {"/EX", "a\0b"s});
  bbs::Answer(reply, "/AB", bbs::FixedCount{7});
  EXPECT_EQ(writer.message, " /EX\r\na b\r\n /AB\r\n");
  EXPECT_EQ(replySize.value, 10 + 5 + 5 + 7);
}

// The element lines of SAT-7 count as the budget has always counted them.
TEST(ReplyWriter, CountsEachLineAndItsLineEnd) {
  const satdb::SatRecord sat7 = testing_support::Sat7Record();
  const struct {
    Lines lines;
    std::int32_t start;
    std::int32_t counted;
  } cases[] = {
      {formats::NasaTleLines(sat7), 10, 10 + 149},
      {formats::AmsatReportLines(sat7, true), 1000, 1000 + 499},
      {formats::AmsatReportLines(sat7, false), 0, 362},
      {{}, 7, 7},
      {{"", "\x1A"}, 0, 5},
      {formats::AmsatReportLines(sat7, true), INT32_MAX - 100, INT32_MAX},
  };
  for (const auto& c : cases) {
    bbs::ReplyWriter writer;
    bbs::ReplySize size{c.start};
    bbs::CountedReply reply{writer, size};
    bbs::Answer(reply, c.lines);
    EXPECT_EQ(size.value, c.counted) << c.start;
    std::string expected;
    for (std::string line : c.lines) expected += line + "\r\n";
    // In the case of two lines the \x1A is written as a blank, so joining the lines as given would
    // not match the message.
    if (c.lines.size() == 2) expected = "\r\n \r\n";
    EXPECT_EQ(writer.message, expected);
  }
}

TEST(ReplySize, StopsAtItsLargestValue) {
  bbs::ReplySize size{INT32_MAX - 1};
  bbs::Add(size, 1);
  EXPECT_EQ(size.value, INT32_MAX);
  bbs::Add(size, 1);
  EXPECT_EQ(size.value, INT32_MAX);
  // The low 32 bits of this amount are all ones, so an amount narrowed to 32 bits would count as
  // -1 and show up as a smaller size.
  bbs::Add(size, INT64_MAX / 2);
  EXPECT_EQ(size.value, INT32_MAX);
  EXPECT_TRUE(bbs::Exceeds(size, INT32_MAX - 1));
  EXPECT_FALSE(bbs::Exceeds(size, INT32_MAX));
  EXPECT_TRUE(bbs::Reaches(size, INT32_MAX));
  EXPECT_FALSE(bbs::Reaches(bbs::ReplySize{71}, 72));
}

TEST(ReplyWriter, WritesCtrlZAsABlankInEveryPiece) {
  bbs::ReplyWriter writer;
  // \032 is the octal form of \x1A; in hex form the "b" after it would be taken into the escape.
  bbs::WriteLine(writer, "a\032b");
  bbs::WritePieces(writer, "\x1A", "c\x1A");
  EXPECT_EQ(writer.message, "a b\r\n c \r\n");
}

}  // namespace
