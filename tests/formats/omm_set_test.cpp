// SPDX-License-Identifier: GPL-2.0-or-later
// One OMM message read into a record: the epoch, the keywords used, and why a set is refused.
#include "formats/omm_set.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

// Tests how one OMM message, a list of keyword fields with their lines, becomes a KepsSet or an
// OmmFault. The epoch reader is tried alone first, on a table of dates. The other two tests start
// from the message that Jpss1() builds: one expects its values in the record, the other changes or
// adds one field at a time and expects the exact fault text and line. Those lines follow from the
// order of the fields in Jpss1().
TEST(OmmSet, ReadsEpochsOfEitherDateFormAndRefusesDatesThatDoNotExist) {
  // Days count from 1 and carry the time as a fraction: 21:44:34.499904 is 78274.499904 seconds of
  // 86400, so 20 January gives about 20.905955. The accepted years run from 1957 to 2056. Day 366
  // needs a leap year, and a 60th second is refused.
  struct Case {
    const char* text;
    bool read;
    std::uint16_t year;
    double day;
  } cases[] = {
      {"2018-01-20T21:44:34.499904", true, 2018, 20 + 78274.499904 / 86400},
      {"2018-020T21:44:34.499904", true, 2018, 20 + 78274.499904 / 86400},
      {"2026-12-31T00:00:00Z", true, 2026, 365},
      {"2024-12-31T23:59:59.999", true, 2024, 366 + 86399.999 / 86400},
      {"2024-02-29T00:00:00", true, 2024, 60},
      {"1957-10-04T19:28:34", true, 1957, 277 + 70114.0 / 86400},
      {"2056-01-01T00:00:00", true, 2056, 1},
      {"2018-1-5T06:00:00", true, 2018, 5.25},  // the one date reader's month and day
      {"2018-01-213T00:00:00", false, 0, 0},
      {"2026-02-30T00:00:00", false, 0, 0},
      {"2026-02-29T00:00:00", false, 0, 0},
      {"2100-02-29T00:00:00", false, 0, 0},
      {"2026-13-01T00:00:00", false, 0, 0},
      {"2026-366T00:00:00", false, 0, 0},
      {"2026-01-01T24:00:00", false, 0, 0},
      {"2026-01-01T00:60:00", false, 0, 0},
      {"2026-01-01T00:00:60", false, 0, 0},
      {"2026-01-01T00:00:1e1", false, 0, 0},
      {"2026-01-01 00:00:00", false, 0, 0},
      {"2026-01-01", false, 0, 0},
      {"1956-12-31T00:00:00", false, 0, 0},
      {"2057-01-01T00:00:00", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::uint16_t year = 0;
    double day = 0;
    ASSERT_EQ(ParseOmmEpoch(c.text, year, day), c.read) << c.text;
    // A refused text has no year or day to compare.
    if (!c.read) continue;
    EXPECT_EQ(year, c.year) << c.text;
    // A billionth of a day is about 0.09 milliseconds, enough room for rounding in the division.
    EXPECT_NEAR(day, c.day, 1e-9) << c.text;
  }
}

OmmMessage Jpss1() {
  // The 5 is the message's own line: it comes back as set.line and is the line given for a missing
  // keyword.
  OmmMessage m{{}, 5, 1};
  const char* fields[][2] = {
      {"OBJECT_NAME", "JPSS-1"},
      {"OBJECT_ID", "2017-073A"},
      {"EPOCH", "2018-01-20T21:44:34.499904"},
      {"MEAN_MOTION", "14.19549727"},
      {"ECCENTRICITY", "8.93e-05"},
      {"INCLINATION", "98.7126"},
      {"RA_OF_ASC_NODE", "321.471"},
      {"ARG_OF_PERICENTER", "65.968"},
      {"MEAN_ANOMALY", "294.1589"},
      {"NORAD_CAT_ID", "43013"},
      {"ELEMENT_SET_NO", "999"},
      {"REV_AT_EPOCH", "901"},
      {"MEAN_MOTION_DOT", "-3.6e-07"},
      {"BSTAR", "0.36e-4"},
      {"COMMENT", "whatever"},
  };
  // Fields get consecutive lines from 5 on, so EPOCH is on 7, NORAD_CAT_ID on 14 and BSTAR on 18.
  // Moving a field changes the lines expected in the table of refusals.
  std::size_t line = 5;
  for (const auto& f : fields) m.fields.push_back({f[0], f[1], OmmValueKind::text, line++});
  return m;
}

TEST(OmmSet, ReadsTheUsedKeywordsAndPassesOverTheOthers) {
  KepsSet set;
  OmmFault fault;
  // OBJECT_ID and COMMENT are present to show that keywords without a place in the record do no
  // harm.
  ASSERT_TRUE(ReadOmmSet(Jpss1(), set, fault)) << fault.text;
  const satdb::SatRecord& r = set.record;
  EXPECT_EQ(set.line, 5u);
  EXPECT_EQ(r.name, "JPSS-1");
  EXPECT_EQ(r.catalogNumber, 43013);
  EXPECT_EQ(r.epochYear, 2018);
  EXPECT_EQ(r.meanMotion, 14.19549727);
  EXPECT_EQ(r.eccentricity, 8.93e-05);
  EXPECT_EQ(r.inclination, 98.7126);
  EXPECT_EQ(r.raan, 321.471);
  EXPECT_EQ(r.argPerigee, 65.968);
  EXPECT_EQ(r.meanAnomaly, 294.1589);
  EXPECT_EQ(r.decayRate, -3.6e-07);
  EXPECT_EQ(r.elementSet, 999);
  EXPECT_EQ(r.epochRev, 901);
}

TEST(OmmSet, RefusesWhatTheRecordCannotHoldWithTheLineAndTheReason) {
  // A null fault means that the set must be read; its line is then not compared. Such cases mark
  // the limits, as with 999999999, the largest catalog number of nine digits, next to 1000000000,
  // which is refused.
  struct Case {
    const char* keyword;
    const char* value;  // nullptr: the keyword is left out
    OmmValueKind kind;
    std::size_t line;
    const char* fault;
  } cases[] = {
      {"MEAN_MOTION", nullptr, OmmValueKind::text, 5, "MEAN_MOTION is missing"},
      {"MEAN_MOTION", "fast", OmmValueKind::text, 8, "MEAN_MOTION \"fast\" is not a finite number"},
      {"MEAN_MOTION", "an object", OmmValueKind::other, 8,
       "MEAN_MOTION is an object, not a number"},
      {"MEAN_MOTION", "0", OmmValueKind::text, 8, "MEAN_MOTION 0 is not above 0"},
      {"ECCENTRICITY", "1.0", OmmValueKind::text, 9, "ECCENTRICITY 1.0 is not from 0 to below 1"},
      {"INCLINATION", "nan", OmmValueKind::text, 10, "INCLINATION \"nan\" is not a finite number"},
      {"NORAD_CAT_ID", "999999999", OmmValueKind::number, 0, nullptr},
      {"NORAD_CAT_ID", "1000000000", OmmValueKind::number, 14,
       "NORAD_CAT_ID \"1000000000\" is no catalog number of 1 to 9 digits"},
      {"NORAD_CAT_ID", "0", OmmValueKind::text, 14,
       "NORAD_CAT_ID \"0\" is no catalog number of 1 to 9 digits"},
      {"NORAD_CAT_ID", "-5", OmmValueKind::number, 14,
       "NORAD_CAT_ID \"-5\" is no catalog number of 1 to 9 digits"},
      {"ELEMENT_SET_NO", "9.5", OmmValueKind::number, 15,
       "ELEMENT_SET_NO \"9.5\" is not a whole number from 0 to 2147483647"},
      {"EPOCH", "43013", OmmValueKind::number, 7, "EPOCH is the number 43013, not a string"},
      {"OBJECT_NAME", "", OmmValueKind::text, 5, "OBJECT_NAME is empty"},
      {"BSTAR", "-0.99999e9", OmmValueKind::text, 0, nullptr},
      {"BSTAR", "1e9", OmmValueKind::number, 18,
       "BSTAR 1e+09 is not above -1e9 and below 1e9 (what the two-line form holds)"},
      {"BSTAR", "fast", OmmValueKind::text, 18, "BSTAR \"fast\" is not a finite number"},
      {"TIME_SYSTEM", "UTC", OmmValueKind::text, 0, nullptr},
      {"TIME_SYSTEM", "TAI", OmmValueKind::text, 99,
       "TIME_SYSTEM is \"TAI\", not UTC; the record holds only UTC elements"},
      {"MEAN_ELEMENT_THEORY", "DSST", OmmValueKind::text, 99,
       "MEAN_ELEMENT_THEORY is \"DSST\", not SGP4; the record holds only SGP4 elements"},
      {"REF_FRAME", "GCRF", OmmValueKind::text, 99,
       "REF_FRAME is \"GCRF\", not TEME; the record holds only TEME elements"},
      {"REV_AT_EPOCH", "902", OmmValueKind::text, 99,
       "REV_AT_EPOCH is given twice (also on "
       "line 16)"},
  };
  for (const Case& c : cases) {
    OmmMessage m = Jpss1();
    bool added = false;
    for (OmmField& f : m.fields) {
      if (f.keyword != c.keyword || c.line == 99) continue;
      // Renaming the keyword to one that is not used makes it missing while the other fields keep
      // their lines. A replaced field keeps its own line too.
      if (c.value == nullptr)
        f.keyword = "X";
      else
        f = {c.keyword, c.value, c.kind, f.line};
      added = true;
    }
    if (!added) m.fields.push_back({c.keyword, c.value, c.kind, 99});
    KepsSet set;
    OmmFault fault;
    bool read = ReadOmmSet(m, set, fault);
    std::string what = std::string(c.keyword) + " " + (c.value ? c.value : "left out");
    EXPECT_EQ(read, c.fault == nullptr) << what;
    // After a successful read there is no fault to compare.
    if (c.fault == nullptr) continue;
    EXPECT_EQ(fault.text, c.fault) << what;
    EXPECT_EQ(fault.line, c.line) << what;
  }
}

}  // namespace
}  // namespace formats
