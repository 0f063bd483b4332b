// SPDX-License-Identifier: GPL-2.0-or-later
// Month names, the date text and the run log's time stamp, on a fixed clock.
#include "common/date_stamp.h"

#include <gtest/gtest.h>

#include "support/test_switches.h"

namespace {

TEST(DateStamp, MonthNames) {
  EXPECT_EQ(common::MonthName(1), "January");
  EXPECT_EQ(common::MonthName(9), "September");
  EXPECT_EQ(common::MonthName(12), "December");
  // Outside 1 to 12 the name is "?" and the number in decimal.
  EXPECT_EQ(common::MonthName(0), "?0");
  EXPECT_EQ(common::MonthName(13), "?13");
  EXPECT_EQ(common::MonthName(255), "?255");
}

TEST(DateStamp, MonthAbbreviationsAreTheNamesFirstThreeCharacters) {
  for (int month : {0, 1, 5, 9, 12, 13, 255}) {
    // Starting from "x" shows that the abbreviation is appended and the text before it kept. For
    // 255, "?255" is cut to "?25"; for 0, "?0" stays whole.
    std::string text = "x";
    common::AppendMonthAbbreviation(text, static_cast<std::uint8_t>(month));
    EXPECT_EQ(text, "x" + common::MonthName(static_cast<std::uint8_t>(month)).substr(0, 3));
  }
}

TEST(DateStamp, FormatDate) {
  EXPECT_EQ(common::FormatDate(5, 3, 1995), " 5 Mar 1995");
  EXPECT_EQ(common::FormatDate(15, 12, 2001), "15 Dec 2001");
  EXPECT_EQ(common::FormatDate(5, 0, 1995), " 5 ??? 1995");
  EXPECT_EQ(common::FormatDate(5, 13, 1995), " 5 ??? 1995");
  // The year is right-aligned in five columns, so 1995 brings its own blank and 65535 leaves none;
  // the day's two columns widen for 123.
  EXPECT_EQ(common::FormatDate(123, 1, 65535), "123 Jan65535");
}

// The date is given year first, unlike FormatDate's day, month, year.
struct StampCase {
  platform::LocalDate date;
  platform::LocalTime time;
  const char* stamp;
};

TEST(DateStamp, StampNow) {
  // The hour is padded with a blank, the minute with a zero.
  const StampCase cases[] = {
      {{1996, 1, 1}, {0, 0}, " 1 Jan 1996 @  0:00"},
      {{1999, 12, 31}, {23, 59}, "31 Dec 1999 @ 23:59"},
      {{1995, 3, 5}, {9, 15}, " 5 Mar 1995 @  9:15"},
      {{1995, 3, 15}, {14, 30}, "15 Mar 1995 @ 14:30"},
      {{2026, 12, 22}, {10, 5}, "22 Dec 2026 @ 10:05"},
      {{2026, 12, 22}, {9, 5}, "22 Dec 2026 @  9:05"},
  };
  for (const StampCase& c : cases) {
    testing_support::UseFixedClock(&c.date, &c.time);
    EXPECT_EQ(common::StampNow(true), c.stamp);
  }
  testing_support::UseFixedClock(&cases[0].date, &cases[0].time);
  EXPECT_EQ(common::StampNow(false), " 1 Jan 1996");
  testing_support::UseFixedClock(nullptr, nullptr);
  // Without fixed values only the length is known: 11 for the date, 3 for " @ " and 5 for the
  // time.
  EXPECT_EQ(common::StampNow(true).size(), 19u);
}

}  // namespace
