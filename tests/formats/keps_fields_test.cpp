// SPDX-License-Identifier: GPL-2.0-or-later
// The fields of element set text: reals, integers, catalog numbers, two-digit years.
#include "formats/keps_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace formats {
namespace {

struct RealCase {
  const char* text;
  bool ok;
  double value;
};

TEST(KepsFields, ReadsRealsAsTheElementFormatsWriteThem) {
  const RealCase cases[] = {
      {" .00034283", true, 0.00034283},  // two-line decay rate, sign column blank
      {"-.00000036", true, -0.00000036},
      {" 0.00000123", true, 0.00000123},  // KEPSRV's form of the same column
      {"  98.7126", true, 98.7126},
      {"+1.5", true, 1.5},
      {"-3.1e-07", true, -3.1e-07},  // bulletin decay rate
      {"12\t", true, 12},
      {"", false, 0},
      {"   ", false, 0},
      {"1.5x", false, 0},
      {"1 5", false, 0},
      {"++1", false, 0},
      {"+-1", false, 0},
      {"nan", false, 0},
      {"inf", false, 0},
      {"1e999", false, 0},
      {"0x10", false, 0},
  };
  for (const RealCase& c : cases) {
    double value = -99;
    EXPECT_EQ(ParseReal(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
    if (!c.ok) {
      EXPECT_EQ(value, -99) << "'" << c.text << "' changed the value";
    }
  }
}

TEST(KepsFields, ReadsIntegersWithBlankAsZeroOnlyWhereAllowed) {
  std::int32_t value = -1;
  EXPECT_TRUE(ParseInteger("  9015", false, value));
  EXPECT_EQ(value, 9015);
  EXPECT_TRUE(ParseInteger("    ", true, value));
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(ParseInteger("    ", false, value));
  EXPECT_TRUE(ParseInteger("2147483647", false, value));
  EXPECT_EQ(value, 2147483647);
  EXPECT_FALSE(ParseInteger("2147483648", false, value));
  EXPECT_FALSE(ParseInteger("12a", false, value));
  EXPECT_FALSE(ParseInteger("1.0", false, value));
  EXPECT_TRUE(ParseInteger("-7", false, value));
  EXPECT_EQ(value, -7);
}

TEST(KepsFields, ReadsCatalogNumbersInFiveDigitsAndAlpha5) {
  const struct {
    const char* text;
    bool ok;
    std::int32_t value;
  } cases[] = {
      {"00694", true, 694},     {"  694", true, 694},    {"43013", true, 43013},
      {"100005", true, 100005},  // KEPSRV's AMSAT report writes large numbers whole
      {"A0000", true, 100000},  {"H9999", true, 179999}, {"J0000", true, 180000},
      {"N2345", true, 222345},  {"P0000", true, 230000}, {"Z9999", true, 339999},
      {"I0000", false, 0},      {"O0000", false, 0},     {"a0000", false, 0},
      {"A000", false, 0},       {"AA000", false, 0},     {"12 45", false, 0},
      {"694  ", false, 0},      {"-1234", false, 0},     {"", false, 0},
      {"1234567890", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t value = -1;
    EXPECT_EQ(ParseCatalog(c.text, value), c.ok) << "'" << c.text << "'";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(KepsFields, ReadsTwoDigitYearsAsTheTwoLineFormatDoes) {
  EXPECT_EQ(YearOfTwoDigits(57), 1957);
  EXPECT_EQ(YearOfTwoDigits(99), 1999);
  EXPECT_EQ(YearOfTwoDigits(0), 2000);
  EXPECT_EQ(YearOfTwoDigits(18), 2018);
  EXPECT_EQ(YearOfTwoDigits(56), 2056);
}

TEST(KepsFields, CutsColumnsAtTheLinesEnd) {
  EXPECT_EQ(Columns("1 43013U", 3, 7), "43013");
  EXPECT_EQ(Columns("1 430", 3, 7), "430");
  EXPECT_EQ(Columns("1 4", 5, 7), "");
}

}  // namespace
}  // namespace formats
