// SPDX-License-Identifier: GPL-2.0-or-later
// Day numbers of the British calendar, their dates, and the epoch text of a record.
#include "satdb/epoch_calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <vector>

namespace satdb {
namespace {

using Date = CalendarDate;

// Puts year, month and day into one integer so that dates can be compared in a single check and
// against the return value of LiteralDateOf, which uses the same layout. 1 January 1994 becomes
// 1994 * 65536 + 1 * 256 + 1 = 130679041. The shifts are done unsigned because a year from 32768
// on reaches the sign bit; such a date packs to a negative number, which is still good for a test
// of equality.
std::int32_t Pack(Date date) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(date.year) << 16 |
                                   static_cast<std::uint32_t>(date.month) << 8 | date.day);
}

// Until 1752 the year number changes on 25 March, so January 1700 comes 282 days after 25 March
// 1700, and February 1703 has 29 days because it falls in what is now called 1704. In September
// 1752 the 2nd is followed by the 14th, yet the 3rd is accepted too and shares number 2361222 with
// the 14th. 1 January 1752 lies 11 days after 1 January 1753, as the dropped days are not taken
// off there.
TEST(DayNumber, FollowsTheBritishCalendar) {
  struct Case {
    std::uint8_t day, month;
    std::uint16_t year;
    std::int32_t number;
  } cases[] = {
      {1, 1, 1994, 2449354},  {0, 1, 1994, 2449353},  // day 0: 31 December 1993
      {1, 1, 2000, 2451545},  {28, 2, 1900, 2415079},
      {1, 3, 1900, 2415080},  {29, 2, 2000, 2451604},
      {0, 4, 1994, 2449443},  // 31 March 1994
      {2, 9, 1752, 2361221},  {14, 9, 1752, 2361222},
      {3, 9, 1752, 2361222},  {31, 12, 1752, 2361330},
      {1, 1, 1753, 2361331},  {25, 3, 1700, 2342067},  // first day of the Julian year 1700
      {1, 1, 1700, 2342349},                           // the Julian 1 January that ends that year
      {29, 2, 1703, 2343503}, {1, 1, 1752, 2361342},   // counted after December 1752, uncorrected
  };
  for (const Case& c : cases) {
    // The casts to int make the message show numbers; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(DayNumber(c.day, c.month, c.year), c.number)
        << int{c.day} << "." << int{c.month} << "." << c.year;
  }
}

TEST(DayNumber, TakesAMonthOutsideTheTableAsCountingFromMarch) {
  EXPECT_EQ(DayNumber(1, 0, 1994), DayNumber(1, 3, 1994));
  EXPECT_EQ(DayNumber(1, 13, 1994), DayNumber(1, 3, 1994));
  // These are the largest values the three parameters can hold.
  EXPECT_EQ(DayNumber(255, 255, 65535), DayNumber(255, 3, 65535));
}

// The inverse has to choose where DayNumber maps two dates to one number: 2361222 gives 14
// September 1752, not the 3rd. The year steps from 1699 to 1700 between 24 and 25 March, while 1
// March 1752 already carries the number 1752.
TEST(DateOfDayNumber, NamesTheDatesAroundTheChangeover) {
  struct Case {
    std::int32_t number;
    Date date;
  } cases[] = {
      {2449354, {1994, 1, 1}},  {2449476, {1994, 5, 3}},  {2451604, {2000, 2, 29}},
      {2415079, {1900, 2, 28}}, {2415080, {1900, 3, 1}},  {2361221, {1752, 9, 2}},
      {2361222, {1752, 9, 14}}, {2361331, {1753, 1, 1}},  {2361330, {1752, 12, 31}},
      {2360976, {1751, 1, 1}},  // the Julian 1 January 1752
      {2361036, {1752, 3, 1}},  {2342067, {1700, 3, 25}}, {2342066, {1699, 3, 24}},
      {2342349, {1700, 1, 1}},
  };
  for (const Case& c : cases) {
    Date got = DateOfDayNumber(c.number);
    EXPECT_EQ(Pack(got), Pack(c.date))
        << c.number << " gave " << got.year << "-" << int{got.month} << "-" << int{got.day};
  }
}

// DayNumber of day 0 of April (31 March) for each year that N div 365 names up to 2100.
using MarchEnds = std::array<std::int32_t, 8000>;

// The index is the year itself. The sweep below ends at 31 December 2100, number 2488434, and
// 2488434 / 365 = 6817, so the walk's first look-up stays within the 8000 entries.
MarchEnds MakeMarchEnds() {
  MarchEnds days{};
  for (std::size_t y = 0; y < days.size(); ++y) {
    days[y] = DayNumber(0, 4, static_cast<std::uint16_t>(y));
  }
  return days;
}

// Day 0 of a month is the last day of the month before, so n - DayZero(m, y) is directly the day
// of the month.
std::int32_t DayZero(std::int32_t m, std::int32_t y) {
  return DayNumber(0, static_cast<std::uint8_t>(m), static_cast<std::uint16_t>(y));
}

// The walk as it stands when it starts from the year N div 365. Its descent one year at a
// time is what makes it slow, so the days of 31 March that it compares with come from a
// table of DayNumber's own values.
std::int32_t LiteralDateOf(const MarchEnds& marchEnds, std::int32_t n) {
  // Indexing through the pointer has no bounds check: n must be below 8000 * 365 and not before
  // the first entry of the table.
  const std::int32_t* marchEnd = marchEnds.data();
  // Dividing by 365 gives a year far too late, and the loops then settle on the last 31 March not
  // after n. For n = 2449476 the start is 6710 and the descent ends at 1994, whose entry is
  // 2449443.
  std::int32_t y = n / 365, m = 4;
  while (n < marchEnd[y]) --y;
  while (n - marchEnd[y] > 370) ++y;
  // From 31 March the walk goes on by month ends until one reaches n. For 2449476 it passes 30
  // April (2449473) and stops at 31 May (2449504) with m = 6.
  std::int32_t dn = marchEnd[y];
  while (n > dn) {
    m = m % 12 + 1;
    // From 1752 on the year number rises with January. Before that it rises on 25 March, which the
    // walk approximates by raising it with April and mending the last days of March afterwards.
    if (m == 1 && y > 1751) ++y;
    if (m == 4 && y < 1752) ++y;
    dn = DayZero(m, y);
  }
  // The walk stopped one month too far, so this steps back, with 1 becoming 12. In the example m
  // goes from 6 to 5 and the day is 2449476 - 2449473 = 3, which gives 3 May 1994.
  m = (m + 10) % 12 + 1;
  // The step back may cross a change of year that was already counted. For 31 December 1999 the
  // walk stops at January 2000, and December 2000 begins after n, so the year returns to 1999.
  if (DayZero(m, y) > n) --y;
  auto d = static_cast<std::uint8_t>(n - DayZero(m, y));
  // 25 to 31 March belong to the new year already: number 2342067 comes out as day 25 of March
  // 1699 and is turned into 25 March 1700.
  if (m == 3 && d > 24 && y < 1752) ++y;
  // Counting straight on from 2 September gives day 3 for number 2361222; adding 11 names it the
  // 14th.
  if (y == 1752 && m == 9 && d > 2) d = static_cast<std::uint8_t>(d + 11);
  return y * 65536 + m * 256 + d;
}

TEST(DateOfDayNumber, MatchesTheWalkFromNDiv365AndRoundTripsFrom1600To2100) {
  const MarchEnds marchEnds = MakeMarchEnds();
  const std::int32_t first = DayNumber(1, 1, 1600);
  const std::int32_t last = DayNumber(31, 12, 2100);
  for (std::int32_t n = first; n <= last; ++n) {
    Date date = DateOfDayNumber(n);
    // ASSERT ends the test at the first difference; the loop covers more than 180,000 days, and
    // one wrong rule could otherwise fail on very many of them.
    ASSERT_EQ(Pack(date), LiteralDateOf(marchEnds, n)) << n;
    ASSERT_EQ(DayNumber(date.day, date.month, date.year), n) << n;
  }
}

TEST(DateOfDayNumber, RoundTripsAcrossTheWholeRangeOfYears) {
  const std::int32_t first = DayNumber(0, 4, 1);
  const std::int32_t last = DayNumber(0, 12, 65535);
  // A step of 997 days is two years and 267 days, so the samples move through the seasons while
  // the run over some 65,000 years stays short.
  for (std::int64_t n = first; n <= last; n += 997) {
    Date date = DateOfDayNumber(static_cast<std::int32_t>(n));
    ASSERT_EQ(DayNumber(date.day, date.month, date.year), n) << n;
  }
}

// The ends are 31 March of year 1 and 30 November 65535. Numbers outside are held at the nearer
// end, down to the limits of the 32-bit type, and FormatEpoch's results for extreme days show
// these same two dates.
TEST(DateOfDayNumber, EndsForEveryDayNumberWithTheFirstOrLastDay) {
  const std::int32_t firstDay = Pack({1, 3, 31});
  const std::int32_t lastDay = Pack({65535, 11, 30});
  EXPECT_EQ(Pack(DateOfDayNumber(DayNumber(0, 4, 1))), firstDay);
  EXPECT_EQ(Pack(DateOfDayNumber(DayNumber(0, 12, 65535))), lastDay);
  for (std::int32_t n : {INT32_MIN, -1, 0, 1721147, DayNumber(0, 4, 1) - 1}) {
    EXPECT_EQ(Pack(DateOfDayNumber(n)), firstDay) << n;
  }
  for (std::int32_t n : {INT32_MAX, 30000000, DayNumber(0, 12, 65535) + 1}) {
    EXPECT_EQ(Pack(DateOfDayNumber(n)), lastDay) << n;
  }
}

// February follows the Gregorian rule here, so 2000 has a 29th and 1900 has none. Day 0 is
// refused, although DayNumber accepts it as the day before the first.
TEST(IsCalendarDate, KnowsTheDaysOfEachMonth) {
  struct Case {
    std::uint8_t day, month;
    std::uint16_t year;
    bool date;
  };
  for (const Case& c : {Case{29, 2, 2024, true}, Case{29, 2, 2026, false}, Case{30, 2, 2026, false},
                        Case{29, 2, 2000, true}, Case{29, 2, 1900, false}, Case{31, 4, 2026, false},
                        Case{31, 12, 2026, true}, Case{1, 13, 2026, false}, Case{0, 1, 2026, false},
                        Case{1, 0, 2026, false}}) {
    EXPECT_EQ(IsCalendarDate(c.day, c.month, c.year), c.date)
        << int(c.day) << "/" << int(c.month) << "/" << c.year;
  }
}

// The year needs exactly four digits, while month and day take one or two. Reading stops after the
// second digit of the day, so "2018-01-213" yields the 21st and leaves the 3 unread, with used at
// 10. A third digit in the month fails because a hyphen must stand there.
TEST(ReadDate, ReadsDatesOfTheEpochsYearsFromTheStartOfTheText) {
  struct Case {
    const char* text;
    bool read;
    CalendarDate date;
    std::size_t used;
  } cases[] = {
      {"2018-01-21", true, {2018, 1, 21}, 10},
      {"2018-1-5", true, {2018, 1, 5}, 8},
      {"2018-01-21T21:44:34", true, {2018, 1, 21}, 10},  // what follows is the caller's
      {"2018-01-213", true, {2018, 1, 21}, 10},
      {"1957-10-04", true, {1957, 10, 4}, 10},
      {"2056-12-31", true, {2056, 12, 31}, 10},
      {"2024-02-29", true, {2024, 2, 29}, 10},
      {"1956-12-31", false, {}, 0},  // before the first epoch
      {"2057-01-01", false, {}, 0},  // after the last a stored year names
      {"2026-02-29", false, {}, 0},
      {"2026-13-01", false, {}, 0},
      {"2026-00-10", false, {}, 0},
      {"2026-01-00", false, {}, 0},
      {"2018-020", false, {}, 0},  // a day of the year
      {"2018-001-21", false, {}, 0},
      {"218-01-21", false, {}, 0},
      {"02018-01-21", false, {}, 0},
      {"2018-01", false, {}, 0},
      {"2018-01-", false, {}, 0},
      {"2018/01/21", false, {}, 0},
      {"21.01.2018", false, {}, 0},
      {"", false, {}, 0},
  };
  for (const Case& c : cases) {
    CalendarDate date;
    std::size_t used = 0;
    ASSERT_EQ(ReadDate(c.text, date, used), c.read) << c.text;
    // After a refusal the contents of date and used are not part of what is tested.
    if (!c.read) continue;
    EXPECT_EQ(date, c.date) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Sign, IsMinusZeroOrPlus) {
  // There is no tolerance around zero: even 1e-300 counts as a signed value.
  EXPECT_EQ(Sign(-1e-300), -1);
  EXPECT_EQ(Sign(-242.0), -1);
  EXPECT_EQ(Sign(0.0), 0);
  EXPECT_EQ(Sign(-0.0), 0);
  EXPECT_EQ(Sign(1e-300), 1);
  EXPECT_EQ(Sign(std::numeric_limits<double>::quiet_NaN()), 1);  // neither below nor equal
}

SatRecord Epoch(std::uint16_t year, double day) {
  SatRecord record;
  record.name = "SAT-7";
  record.epochYear = year;
  record.epochDay = day;
  return record;
}

// Day 1.0 is the start of 1 January, so the whole part counts days and the fraction times 86400
// gives the seconds. Day 123.99999 gives 86399.136 s, shown as 23:59:59, whereas 123.999995 gives
// 86399.568 s and rounds to 86400, shown as 24:00:00.
TEST(FormatEpoch, WritesDateAndRoundedTimeOfDay) {
  struct Case {
    std::uint16_t year;
    double day;
    const char* text;
  } cases[] = {
      {1994, 123.5, "03 May 1994 @ 12:00:00z"},
      {1994, 1.0, "01 Jan 1994 @ 00:00:00z"},
      {1996, 60.25, "29 Feb 1996 @ 06:00:00z"},
      {1995, 60.25, "01 Mar 1995 @ 06:00:00z"},
      {1900, 60.0, "01 Mar 1900 @ 00:00:00z"},
      {2000, 366.0, "31 Dec 2000 @ 00:00:00z"},
      {1999, 244.12345678, "01 Sep 1999 @ 02:57:47z"},
      {1994, 1.00390625, "01 Jan 1994 @ 00:05:38z"},          // 337.5 s, to the even 338
      {1994, 1.01171875, "01 Jan 1994 @ 00:16:52z"},          // 1012.5 s, to the even 1012
      {1994, 1.0 + 59.5 / 86400, "01 Jan 1994 @ 00:01:00z"},  // rounded before the split
      {1994, 123.99999, "03 May 1994 @ 23:59:59z"},
      {1994, 123.999995, "03 May 1994 @ 24:00:00z"},  // no carry into the date
      {1918, 20.90595486, "20 Jan 1918 @ 21:44:34z"},
      {2018, 20.90595486, "20 Jan 2018 @ 21:44:34z"},
      {1994, 0.5, "31 Dec 1994 @ 12:00:00z"},  // the year stays, the day is the year before's
      {1995, 366.5, "01 Jan 1995 @ 12:00:00z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatEpoch(Epoch(c.year, c.day)), c.text) << c.year << " day " << c.day;
  }
}

TEST(EpochToDateTime, SplitsTheEpochIntoItsParts) {
  // The fraction 0.12345678 of a day is 10666.67 s, rounded to 10667 = 2 * 3600 + 57 * 60 + 47.
  EpochDateTime t = EpochToDateTime(Epoch(1999, 244.12345678));
  EXPECT_EQ(t.year, 1999);
  EXPECT_EQ(t.month, 9);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 2);
  EXPECT_EQ(t.minute, 57);
  EXPECT_EQ(t.second, 47);
}

TEST(FormatEpoch, StaysBoundedForEpochsNoRecordHolds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Converting NaN, an infinity or a double beyond the 32-bit range to an integer is undefined in
  // C++, so such days must be caught before the conversion; the last two values are the limits
  // that still fit.
  for (double day : {nan, inf, -inf, 1e300, -1e300, -0.25, 2147483647.0, -2147483648.0}) {
    for (std::uint16_t year : {std::uint16_t{0}, std::uint16_t{1994}, std::uint16_t{65535}}) {
      EXPECT_EQ(FormatEpoch(Epoch(year, day)).size(), 23u) << year << " day " << day;
    }
  }
  EXPECT_EQ(FormatEpoch(Epoch(1994, nan)), "31 Dec 1994 @ 00:00:00z");  // day 0, time 0
}

// A day beyond the 32-bit count, infinite or below 0 keeps its date by the calendar's rule
// and shows no time of day: its fraction is not a part of a day.
TEST(FormatEpoch, ShowsNoTimeOfDayForAnEpochWithoutOne) {
  const double inf = std::numeric_limits<double>::infinity();
  // Negative days are cut towards zero: -0.25 becomes day 0, 31 December, and -2.75 becomes day
  // -2, 29 December. 2147483647.5 keeps its noon because its whole part still fits 32 bits; one
  // day more and the time is zero.
  const struct {
    double day;
    const char* text;
  } cases[] = {
      {1e300, "30 Nov 1994 @ 00:00:00z"},        {inf, "30 Nov 1994 @ 00:00:00z"},
      {3e9, "30 Nov 1994 @ 00:00:00z"},          {-1e300, "31 Mar 1994 @ 00:00:00z"},
      {-inf, "31 Mar 1994 @ 00:00:00z"},         {-0.25, "31 Dec 1994 @ 00:00:00z"},
      {-2.75, "29 Dec 1994 @ 00:00:00z"},        {2147483647.5, "30 Nov 1994 @ 12:00:00z"},
      {2147483648.5, "30 Nov 1994 @ 00:00:00z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatEpoch(Epoch(1994, c.day)), c.text) << c.day;
    // Cutting 12 characters removes the date, which may differ in the real year 2018, and leaves
    // the time from the "@" on, which must be the same.
    EXPECT_EQ(FormatRealEpoch(Epoch(1918, c.day)).substr(12), std::string(c.text).substr(12))
        << c.day;
  }
}

// The shift of 100 years applies to 1900 up to 1956; 1899 and 1957 on either side stay as they
// are.
TEST(RealEpochYear, TakesTwoDigitYearsBefore1957IntoThe2000s) {
  const struct {
    std::uint16_t read, real;
  } cases[] = {{1918, 2018}, {1900, 2000}, {1956, 2056}, {1957, 1957},  {1999, 1999},
               {2018, 2018}, {1899, 1899}, {3799, 3799}, {65535, 65535}};
  for (const auto& c : cases) EXPECT_EQ(RealEpochYear(c.read), c.real) << c.read;
}

TEST(FormatRealEpoch, ComputesTheDateInTheRealYear) {
  // Read years, as a record holds them after the year rule (stored 18 reads as 1918).
  EXPECT_EQ(FormatRealEpoch(Epoch(1918, 20.5)), "20 Jan 2018 @ 12:00:00z");
  // The year has to be changed before the date is worked out: day 60 of 1900 is 1 March, so
  // replacing the year in finished text would show the wrong day.
  EXPECT_EQ(FormatRealEpoch(Epoch(1900, 60.0)), "29 Feb 2000 @ 00:00:00z");  // 1900 had none
  EXPECT_EQ(FormatRealEpoch(Epoch(1957, 60.0)), "01 Mar 1957 @ 00:00:00z");
  EXPECT_EQ(FormatEpoch(Epoch(1918, 20.5)), "20 Jan 1918 @ 12:00:00z");  // the year as read
}

// The value is (year - 1900) * 1000 + day, so 2001 gives 101 * 1000 + 5.5. The difference has to
// be signed, as year 0 gives -1900000 + 1.
TEST(EpochValue, PutsTheYearsSince1900BeforeTheDay) {
  // The expected value is written as a sum so that it is rounded like the computed one; EXPECT_EQ
  // compares doubles exactly.
  EXPECT_EQ(EpochValue(Epoch(1994, 123.45678901)), 94000 + 123.45678901);
  EXPECT_EQ(EpochValue(Epoch(2001, 5.5)), 101005.5);
  EXPECT_EQ(EpochValue(Epoch(1900, 1.0)), 1.0);
  EXPECT_EQ(EpochValue(Epoch(0, 1.0)), -1899999.0);
}

}  // namespace
}  // namespace satdb
