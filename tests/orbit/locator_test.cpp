// SPDX-License-Identifier: GPL-2.0-or-later
// Maidenhead locators: the centre of their square, and what is refused.
#include "orbit/locator.h"

#include <gtest/gtest.h>

namespace orbit {
namespace {

// The centre is the south-west corner plus half a cell. In JO62, J counts 9 and O 14, so the
// longitude is 9 * 20 - 180 + 6 * 2 + 1 = 13 and the latitude 14 * 10 - 90 + 2 + 0.5 = 52.5.
TEST(ParseLocator, GivesTheCentreOfTheSquare) {
  struct Case {
    const char* text;
    double latitude, longitude;
  } cases[] = {
      {"JO62", 52.5, 13.0},
      {"JO62QM", 52.0 + 12 * 2.5 / 60.0 + 1.25 / 60.0, 12.0 + 16 * 5.0 / 60.0 + 2.5 / 60.0},
      {"jo62qm", 52.0 + 12 * 2.5 / 60.0 + 1.25 / 60.0, 12.0 + 16 * 5.0 / 60.0 + 2.5 / 60.0},
      {"JO62QM27", 52.0 + 12 * 2.5 / 60.0 + 7 * 0.25 / 60.0 + 0.125 / 60.0,
       12.0 + 16 * 5.0 / 60.0 + 2 * 0.5 / 60.0 + 0.25 / 60.0},
      {"AA00", -89.5, -179.0},
      {"RR99XX99", 90.0 - 0.125 / 60.0, 180.0 - 0.25 / 60.0},
  };
  for (const Case& c : cases) {
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(ParseLocator(c.text, latitude, longitude)) << c.text;
    EXPECT_NEAR(latitude, c.latitude, 1e-9) << c.text;
    EXPECT_NEAR(longitude, c.longitude, 1e-9) << c.text;
  }
}

TEST(ParseLocator, RefusesWhatIsNotALocator) {
  // S lies past R, the last field letter, and Y past X, the last subsquare letter; J062 has a zero
  // for the letter O.
  for (const char* text : {"", "JO6", "JO62Q", "JO62QM2", "JO62QM27X", "SA00", "JS00", "JO62YA",
                           "JO62QZ", "JO62QMAB", "J062", "JO6A", "JO 62"}) {
    // Nonzero and unequal, so that a refusal that still writes a result shows up.
    double latitude = 1, longitude = 2;
    EXPECT_FALSE(ParseLocator(text, latitude, longitude)) << text;
    EXPECT_EQ(latitude, 1);
    EXPECT_EQ(longitude, 2);
  }
}

// Looser than ParseLocator: JO62Q passes here but is refused there.
TEST(LooksLikeLocator, TwoLettersAndTwoDigitsFirst) {
  for (const char* text : {"JO62", "zz99", "JO62QM", "JO62Q", "SS00XX"}) {
    EXPECT_TRUE(LooksLikeLocator(text)) << text;
  }
  for (const char* text : {"", "JO6", "7", "(ZARYA)", "AO-7", "1JO62", "J062"}) {
    EXPECT_FALSE(LooksLikeLocator(text)) << text;
  }
}

}  // namespace
}  // namespace orbit
