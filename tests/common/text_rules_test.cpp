// SPDX-License-Identifier: GPL-2.0-or-later
// The shared text rules: digits and letters, trims of either kind, padding, Alpha-5, names.
#include "common/text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace common {
namespace {

TEST(TextRules, DigitsAndLetters) {
  EXPECT_TRUE(IsDigit('0') && IsDigit('9'));
  // The rejected characters sit just outside the range: '/' comes right before '0' and ':' right
  // after '9'. '\xB2' is negative where char is signed, so a test that relied on the sign of char
  // could go wrong there.
  EXPECT_FALSE(IsDigit('/') || IsDigit(':') || IsDigit('\xB2'));
  EXPECT_TRUE(IsLetter('a') && IsLetter('z') && IsLetter('A') && IsLetter('Z'));
  // '@', '[', '`' and '{' are the direct neighbours of 'A', 'Z', 'a' and 'z', so an off-by-one
  // bound in either letter range shows here.
  EXPECT_FALSE(IsLetter('5') || IsLetter('@') || IsLetter('[') || IsLetter('`') || IsLetter('{'));
  EXPECT_TRUE(IsLetterOrDigit('a') && IsLetterOrDigit('Z') && IsLetterOrDigit('5'));
  EXPECT_FALSE(IsLetterOrDigit('-') || IsLetterOrDigit('@') || IsLetterOrDigit('\x81'));
  EXPECT_TRUE(AllDigits("0123456789"));
  EXPECT_FALSE(AllDigits(""));
  EXPECT_FALSE(AllDigits("12 3"));
}

TEST(TextRules, UnsignedNumbersAreDigitsOnlyWithin32Bits) {
  const struct {
    const char* text;
    int base;
    bool parsed;
    std::uint32_t value;
  } cases[] = {
      {"0", 10, true, 0},
      {"000123", 10, true, 123},
      {"4294967295", 10, true, 4294967295u},
      {"4294967296", 10, false, 7},
      {"", 10, false, 7},
      {"+1", 10, false, 7},
      {"-1", 10, false, 7},
      {" 1", 10, false, 7},
      {"1 ", 10, false, 7},
      {"12a", 10, false, 7},
      {"fFfFfFfF", 16, true, 0xFFFFFFFFu},
      {"100000000", 16, false, 7},
      {"0x1", 16, false, 7},
      {"G", 16, false, 7},
  };
  for (const auto& c : cases) {
    // The 7 is a marker: rejected text must leave the output as it was, so those rows expect 7
    // back. 4294967295 is the largest value that fits, and one more is refused rather than wrapped
    // to 0.
    std::uint32_t value = 7;
    EXPECT_EQ(ParseUnsigned(c.text, value, c.base), c.parsed) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(TextRules, TrimsTakeOnlyTheirOwnBlanks) {
  EXPECT_EQ(Trim("  AO-10  "), "AO-10");
  // With the default blank set the tab stops the trim, so just one blank goes from either end.
  EXPECT_EQ(Trim(" \tAO-10\t "), "\tAO-10\t");  // the server's files: blanks only
  EXPECT_EQ(Trim(" \t AO-10 \t", kBlankOrTab), "AO-10");
  EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
  EXPECT_EQ(TrimRight("  a b  "), "  a b");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(TrimLeft(""), "");
  EXPECT_EQ(TrimRight(" \t", kBlankOrTab), "");
}

TEST(TextRules, PadsOnTheLeftAndNeverCuts) {
  EXPECT_EQ(PadLeft("7", 3), "  7");
  EXPECT_EQ(PadLeft("7", 2, '0'), "07");
  EXPECT_EQ(PadLeft("12345", 3), "12345");
  EXPECT_EQ(PadLeft("", 0), "");
}

TEST(TextRules, Alpha5LettersSkipIAndO) {
  EXPECT_EQ(Alpha5Letter(10), 'A');
  // 18 gives 'J' because 'I' is skipped after 'H' at 17. With 'O' left out as well, the 24 values
  // 10 to 33 end exactly at 'Z'.
  EXPECT_EQ(Alpha5Letter(18), 'J');
  EXPECT_EQ(Alpha5Letter(33), 'Z');
  std::string letters;
  for (int leading = 10; leading <= 33; ++leading) {
    letters += Alpha5Letter(leading);
    EXPECT_EQ(Alpha5Leading(Alpha5Letter(leading)), leading);
  }
  EXPECT_EQ(letters, "ABCDEFGHJKLMNPQRSTUVWXYZ");
  for (char c : {'I', 'O', 'a', '0', ' ', '\0'}) EXPECT_EQ(Alpha5Leading(c), -1) << int(c);
}

TEST(TextRules, StoredNamesEndAtTheirLastByteAbove32) {
  // The explicit length keeps the NUL bytes in the string; built from the bare literal it would
  // end at the first one.
  EXPECT_EQ(StoredNameLength(std::string("AO-10\0\0\0", 8)), 5u);
  EXPECT_EQ(StoredNameLength(std::string("AO 10 \0 \x1F\x01", 10)), 5u);
  // Low bytes in front of the last visible byte still count, so nothing is cut at the start.
  EXPECT_EQ(StoredNameLength("\x01 x"), 3u);
  EXPECT_EQ(StoredNameLength(std::string("\0 \t", 3)), 0u);
  // 0xFF must compare as 255, not as a negative char, to count as above 32.
  EXPECT_EQ(StoredNameLength("\xFF"), 1u);
  EXPECT_EQ(StoredNameLength(""), 0u);
}

}  // namespace
}  // namespace common

TEST(TextRules, LinesOfATextEndInLineFeeds) {
  struct Case {
    std::string_view text;
    std::vector<std::string_view> lines;
    bool endsInLineFeed;
  };
  const Case cases[] = {
      {"", {}, true},           {"a", {"a"}, false},
      {"a\n", {"a"}, true},     {"a\r\n\nb", {"a\r", "", "b"}, false},
      {"\n\n", {"", ""}, true},
  };
  for (const Case& c : cases) {
    bool endsInLineFeed = !c.endsInLineFeed;
    EXPECT_EQ(common::LinesOf(c.text, endsInLineFeed), c.lines) << c.text;
    EXPECT_EQ(endsInLineFeed, c.endsInLineFeed) << c.text;
  }
}
