// SPDX-License-Identifier: GPL-2.0-or-later
// KEPSRV.CFG read from the open file: comment lines, values and the number rule.
#include "bbs/config.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace {

using testing_support::WriteFile;

class ConfigTest : public testing_support::ScratchTest {
 protected:
  // The reader is handed back open, standing at the first line. The tests close it themselves, in
  // the loop below before the next case writes "cfg" again.
  platform::TextReader Open(const std::string& bytes) {
    WriteFile("cfg", bytes);
    platform::TextReader file;
    EXPECT_TRUE(platform::OpenTextReader(file, "cfg"));
    return file;
  }
};

// 7 is the fallback passed in, so a 7 in the table means that the value was refused. Blanks around
// the value and commas within it are dropped; what is left must be one to nine digits, so "65,432"
// gives 65432 while "+4567" is refused.
TEST_F(ConfigTest, NumbersOfTheFifthValue) {
  struct {
    const char* line;
    std::int32_t number;
  } cases[] = {
      {"65,432", 65432},
      {",4,5,6,7,", 4567},
      {"000004567", 4567},
      {"2500", 2500},
      {"0", 0},
      {"999999999", 999999999},
      {"  77  ", 77},
      {"4567 bytes", 7},
      {"+4567", 7},
      {"-1", 7},
      {"1e3", 7},
      {"2,500 bytes", 7},
      {"1234567890", 7},
      {"1,000,000,000", 7},
      {"", 7},
      {"12.5", 7},
      {"1,2,3,4,5,6,7,8,9", 12345678},  // only its first 15 characters are read
      {"1234567,8901", 7},              // ten digits once the comma goes
  };
  for (const auto& c : cases) {
    platform::TextReader file = Open(std::string(c.line) + "\r\n");
    EXPECT_EQ(bbs::ConfigNumber(file, 7), c.number) << c.line;
    platform::CloseTextReader(file);
  }
  // With no value line at all the fallback is taken as well.
  platform::TextReader file = Open("; only a comment\r\n");
  EXPECT_EQ(bbs::ConfigNumber(file, 7), 7);
  platform::CloseTextReader(file);
}

// A comment is known by its first character after any blanks. A blank line is no comment but an
// empty value, so it uses up a place in the order of values. Blanks are trimmed, a tab is kept,
// and a ";" after a value stays part of it.
TEST_F(ConfigTest, SignificantLinesAndComments) {
  platform::TextReader file = Open(
      "# hash\r\n; semicolon\r\n\x9C pound\r\n   ; indented\r\n  # indented hash\r\n"
      "  value one  \r\n"
      "\r\n"
      "   \r\n"
      "\tTabbed\r\n"
      "KEPSRV ; my call\r\n"
      "a#b\r\n");
  EXPECT_EQ(bbs::NextConfigLine(file), "value one");
  EXPECT_EQ(bbs::NextConfigLine(file), "");
  EXPECT_EQ(bbs::NextConfigLine(file), "");
  EXPECT_EQ(bbs::NextConfigLine(file), "\tTabbed");
  EXPECT_EQ(bbs::NextConfigLine(file), "KEPSRV ; my call");
  EXPECT_EQ(bbs::ConfigText(file, 1), "a");
  EXPECT_EQ(bbs::NextConfigLine(file), "");  // past the end
  platform::CloseTextReader(file);
}

}  // namespace
