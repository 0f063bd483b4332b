// SPDX-License-Identifier: GPL-2.0-or-later
// Upper-casing in code page 437.
#include "common/case_folding.h"

#include <gtest/gtest.h>

#include <string>

namespace common {
namespace {

TEST(UpCaseChar, MapsExactlyTheAsciiSmallLettersAndSevenAccentedOnes) {
  // The two strings are read in parallel: the byte at a position in the first has its capital at
  // the same position in the second, so \x81 goes to \x9A.
  const std::string accented = "\x81\x82\x84\x87\x91\x94\xA4";
  const std::string capitals = "\x9A\x90\x8E\x80\x92\x99\xA5";
  for (int c = 0; c < 256; ++c) {
    auto byte = static_cast<unsigned char>(c);
    unsigned char expected = byte;
    if (c >= 'a' && c <= 'z') expected = static_cast<unsigned char>(c - 32);
    // Bytes found in neither rule keep their own value as the expected one, so a mapping too many
    // fails here just like one that is missing.
    std::size_t at = accented.find(static_cast<char>(byte));
    if (at != std::string::npos) expected = static_cast<unsigned char>(capitals[at]);
    EXPECT_EQ(UpCaseChar(byte), expected) << "byte " << c;
  }
}

TEST(UpCaseChar, LeavesOtherAccentedSmallLettersAlone) {
  EXPECT_EQ(UpCaseChar(134), 134);  // a ring: its capital 143 is not used
  EXPECT_EQ(UpCaseChar(131), 131);  // a circumflex
  EXPECT_EQ(UpCaseChar(160), 160);  // a acute
  EXPECT_EQ(UpCaseChar(154), 154);  // U diaeresis, already a capital
}

TEST(UpCaseStr, UpCasesEveryCharacterAndKeepsTheLength) {
  EXPECT_EQ(UpCaseStr("ao-10"), "AO-10");
  EXPECT_EQ(UpCaseStr("Ao 10"), "AO 10");
  EXPECT_EQ(UpCaseStr("m\x81nchen \x86"),
            "M\x9A"
            "NCHEN \x86");
  EXPECT_EQ(UpCaseStr(""), "");
  // The length of 3 is given because a string built from the bare literal would end at the zero
  // byte.
  EXPECT_EQ(UpCaseStr(std::string("a\0b", 3)), std::string("A\0B", 3));
}

TEST(UpCaseStr, SecondPassChangesNothing) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // This holds only while no capital is itself a byte that gets mapped.
  std::string once = UpCaseStr(all);
  EXPECT_EQ(once.size(), 256u);
  EXPECT_EQ(UpCaseStr(once), once);
}

TEST(UpCaseStr, KeepsAll255Characters) {
  std::string text;
  // The pattern repeats every four characters, and 255 is 63 * 4 + 3, so the last character is the
  // accented one.
  for (int i = 0; i < 255; ++i) text += static_cast<char>("ab\x81z"[i % 4]);
  std::string upper = UpCaseStr(text);
  ASSERT_EQ(upper.size(), 255u);
  for (std::size_t i = 0; i < 255; ++i) EXPECT_EQ(upper[i], "AB\x9AZ"[i % 4]) << "at " << i;
}

}  // namespace
}  // namespace common
