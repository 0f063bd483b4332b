// SPDX-License-Identifier: GPL-2.0-or-later
// The thirteen-line AMSAT report, commented and plain, and its checksum; blocks read back:
// the reports written here, a bulletin's block, and broken blocks.
#include "formats/amsat_report.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "support/sat7_record.h"

namespace formats {
namespace {

using Lines = std::vector<std::string>;

// Returns a fresh copy of the shared sample record, so a test can change single fields without
// affecting another test. The expected checksums below are written as differences from this
// record's 425 (commented) and 299 (plain).
satdb::SatRecord Sat7() { return testing_support::Sat7Record(); }

const Lines kCommentedSat7 = {
    "Satellite: SAT-7",
    "Catalog number:  14129",
    "Epoch time:      94123.45678901",
    "Element set:       512",
    "Inclination:        98.7654     deg      ( 98\xF8"
    "45'55.440\")",
    "RA of node:        210.1234     deg      (210\xF8 7'24.240\")",
    "Eccentricity:        0.00123450",
    "Arg of perigee:     45.6789     deg      ( 45\xF8"
    "40'44.040\")",
    "Mean anomoly:      314.1593     deg      (314\xF8 9'33.480\")",
    "Mean motion:        14.29876543 rev/day",
    "Decay rate:          0.00000123 rev/day\xFD",
    "Epoch rev:       23456",
    "Checksum:          425",
};

// Without the notes the checksum falls by 126, the digit sum of the four bracketed angles: 44 + 22
// + 25 + 35. The sum is written whole, not reduced to one digit as in the two-line format.
const Lines kPlainSat7 = {
    "Satellite: SAT-7",
    "Catalog number:  14129",
    "Epoch time:      94123.45678901",
    "Element set:       512",
    "Inclination:        98.7654",
    "RA of node:        210.1234",
    "Eccentricity:        0.00123450",
    "Arg of perigee:     45.6789",
    "Mean anomoly:      314.1593",
    "Mean motion:        14.29876543",
    "Decay rate:          0.00000123",
    "Epoch rev:       23456",
    "Checksum:          299",
};

// The last line's number: the weight of the other twelve.
int Checksum(const satdb::SatRecord& record, bool commented) {
  // Position 13 is past "Checksum:" and inside the padding; atoi skips the blanks that are left
  // before the number.
  return std::atoi(AmsatReportLines(record, commented).back().substr(13).c_str());
}

TEST(AmsatReport, WritesTheCommentedSat7Example) {
  EXPECT_EQ(AmsatReportLines(Sat7(), true), kCommentedSat7);
}

TEST(AmsatReport, WritesThePlainSat7Example) {
  EXPECT_EQ(AmsatReportLines(Sat7(), false), kPlainSat7);
}

// Each line begins with its label and a colon, which readers of the report look for.
TEST(AmsatReport, LabelsEveryLine) {
  const Lines lines = AmsatReportLines(Sat7(), true);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Taking one character more than the label brings the colon into the comparison.
    EXPECT_EQ(lines[i].substr(0, AmsatLabel(i).size() + 1), std::string(AmsatLabel(i)) + ":");
  }
  EXPECT_EQ(AmsatLabel(0), "Satellite");
  EXPECT_EQ(AmsatLabel(8), "Mean anomoly");
  EXPECT_EQ(AmsatLabel(12), "Checksum");
  // An index past the last label gives an empty text.
  EXPECT_EQ(AmsatLabel(13), "");
}

TEST(AmsatReport, NamesAZeroElementSetUnknownInTheCommentedReportOnly) {
  satdb::SatRecord record = Sat7();
  record.elementSet = 0;
  EXPECT_EQ(AmsatReportLines(record, true)[3], "Element set:         0          Unknown");
  EXPECT_EQ(AmsatReportLines(record, false)[3], "Element set:         0");
  // Only the digits 5, 1 and 2 of the old element set leave the sum; the word "Unknown" weighs
  // nothing.
  EXPECT_EQ(Checksum(record, true), 425 - 5 - 1 - 2);
  EXPECT_EQ(Checksum(record, false), 299 - 5 - 1 - 2);
}

TEST(AmsatReport, CountsEveryMinusSignOfTheValuesAndTheName) {
  satdb::SatRecord record = Sat7();
  record.decayRate = -0.00000123;
  // The sign takes one of the padding blanks, so the digits stay in their columns.
  EXPECT_EQ(AmsatReportLines(record, false)[10], "Decay rate:         -0.00000123");
  EXPECT_EQ(Checksum(record, false), 299 + 1);

  record.decayRate = -1e-12;  // rounds to zero and keeps its sign
  EXPECT_EQ(AmsatReportLines(record, true)[10], "Decay rate:         -0.00000000 rev/day\xFD");
  // The digits 1, 2 and 3 round away, which takes 6 off, while the minus sign that stays adds 1.
  EXPECT_EQ(Checksum(record, true), 425 - 6 + 1);

  record = Sat7();
  record.name = "SAT";
  // Dropping "-7" from the name takes off 1 for the sign and 7 for the digit.
  EXPECT_EQ(Checksum(record, true), 425 - 1 - 7);
  record.name = "+2";
  // A plus sign weighs 2 in this report: "+2" adds 2 + 2 in place of the 8 that "SAT-7" weighed.
  // The two-line checksum gives a plus no weight.
  EXPECT_EQ(Checksum(record, false), 299 - 8 + 2 + 2);
}

TEST(AmsatReport, FillsTheEpochFieldWithASixDigitYearFrom2000) {
  satdb::SatRecord record = Sat7();
  // The year is written as its distance from 1900, so 2001 becomes 101 and the day follows as
  // 005.5. The extra digit uses up one padding blank.
  record.epochYear = 2001;
  record.epochDay = 5.5;
  EXPECT_EQ(AmsatReportLines(record, true)[2], "Epoch time:     101005.50000000");
}

TEST(AmsatReport, KeepsFiveCatalogDigitsBelow100000AndWritesLargerNumbersWhole) {
  // A negative number is taken as unsigned 32 bits and cut to its last five digits: -1 is
  // 4294967295, hence 67295.
  struct Case {
    std::int32_t number;
    const char* line;
  } cases[] = {
      {0, "Catalog number:  00000"},       {7, "Catalog number:  00007"},
      {99999, "Catalog number:  99999"},   {100000, "Catalog number:  100000"},
      {182345, "Catalog number:  182345"}, {INT32_MAX, "Catalog number:  2147483647"},
      {-1, "Catalog number:  67295"},
  };
  for (const Case& c : cases) {
    satdb::SatRecord record = Sat7();
    record.catalogNumber = c.number;
    EXPECT_EQ(AmsatReportLines(record, false)[1], c.line);
  }
}

TEST(AmsatReport, AnnotatesAnAngleJustBelowAWholeDegreeAsTheNextDegree) {
  satdb::SatRecord record = Sat7();
  // Rounding has to carry through the whole note. Splitting first and rounding afterwards could
  // give 359 degrees, 59 minutes and 60.000 seconds next to a value printed as 360.0000.
  record.meanAnomaly = 359.99999999;
  EXPECT_EQ(AmsatReportLines(record, true)[8],
            "Mean anomoly:      360.0000     deg      (360\xF8 0' 0.000\")");
}

TEST(AmsatReport, StaysWithinShortStringsForValuesNoRecordHolds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  satdb::SatRecord record = Sat7();
  // The name alone is longer than the 255 characters allowed below, so it can't be written whole.
  // The huge doubles would also need some 300 digits in fixed notation.
  record.name = std::string(300, '9');
  record.inclination = nan;
  record.raan = -std::numeric_limits<double>::infinity();
  record.eccentricity = std::numeric_limits<double>::max();
  record.argPerigee = -1e300;
  record.epochDay = 1e300;
  for (bool commented : {true, false}) {
    Lines lines = AmsatReportLines(record, commented);
    ASSERT_EQ(lines.size(), 13u);
    for (const std::string& line : lines) EXPECT_LE(line.size(), 255u) << line;
  }
  EXPECT_EQ(AmsatReportLines(record, true)[4],
            "Inclination:            NaN     deg      (           NaN)");
}

}  // namespace
}  // namespace formats

namespace formats {
namespace {

using satdb::SatRecord;
using Lines = std::vector<std::string>;

struct RoundTrip {
  const char* what;
  SatRecord record;
  std::uint16_t yearRead;
};

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  cases.push_back({"the worked example", Sat7(), 1994});
  SatRecord r = Sat7();
  r.elementSet = 0;  // "Unknown" in the commented form
  r.decayRate = -0.00000123;
  cases.push_back({"an unknown element set and a negative decay rate", r, 1994});
  r = Sat7();
  r.epochYear = 1918;  // the stored two-digit year 18 as KEPSRV reads it: 18123.45678901
  cases.push_back({"a two-digit year", r, 2018});
  r = Sat7();
  r.epochYear = 2018;  // 118123.45678901
  r.catalogNumber = 182345;
  r.name = "ARIANE 40 R/B";
  cases.push_back({"a four-digit year, a large catalog number, a name with blanks", r, 2018});
  return cases;
}

void ExpectSameSet(const SatRecord& r, const SatRecord& w, std::uint16_t year,
                   const std::string& what) {
  EXPECT_EQ(r.name, w.name) << what;
  testing_support::ExpectSameElements(r, w, year, what);
}

TEST(AmsatBlock, ReadsBackKepsrvsCommentedAndPlainReports) {
  for (const RoundTrip& c : RoundTrips()) {
    for (bool commented : {true, false}) {
      std::string what = std::string(c.what) + (commented ? ", commented" : ", plain");
      Lines lines = {"Some text before"};
      Lines report = formats::AmsatReportLines(c.record, commented);
      lines.insert(lines.end(), report.begin(), report.end());
      ASSERT_TRUE(LooksLikeAmsatStart(lines[1])) << what;
      SatRecord r;
      std::size_t used = 0;
      SetFault fault;
      ASSERT_TRUE(ReadAmsatBlock(lines, 1, r, used, fault)) << what << ": " << fault.text;
      EXPECT_EQ(used, kAmsatBlockLines) << what;
      ExpectSameSet(r, c.record, c.yearRead, what);
    }
  }
}

// A block as AMSAT bulletins print it, for JPSS-1 of January 2018.
Lines Bulletin(const std::string& checksum) {
  return {
      "Satellite: JPSS-1",
      "Catalog number: 43013",
      "Epoch time:      18020.90595486",
      "Element set:     999",
      "Inclination:       98.7126 deg",
      "RA of node:       321.4710 deg",
      "Eccentricity:    0.0000893",
      "Arg of perigee:    65.9680 deg",
      "Mean anomaly:     294.1589 deg",
      "Mean motion:    14.19549727 rev/day",
      "Decay rate:     -3.6e-07 rev/day^2",
      "Epoch rev:         901",
      "Checksum:           " + checksum,
  };
}

TEST(AmsatBlock, ReadsABulletinsBlock) {
  SatRecord r;
  std::size_t used = 0;
  SetFault fault;
  ASSERT_TRUE(ReadAmsatBlock(Bulletin("315"), 0, r, used, fault)) << fault.text;
  ExpectSameSet(r, testing_support::Jpss1Record(), 2018, "bulletin");
}

TEST(AmsatBlock, TakesTheChecksumOfWholeLinesOrOfTheValues) {
  // 319: every line as printed, "^2" included; 317: the values with the name; 315: without.
  const struct {
    const char* checksum;
    bool ok;
  } cases[] = {{"319", true}, {"317", true}, {"315", true}, {"316", false}, {"318", false}};
  for (const auto& c : cases) {
    SatRecord r;
    std::size_t used = 0;
    SetFault fault;
    EXPECT_EQ(ReadAmsatBlock(Bulletin(c.checksum), 0, r, used, fault), c.ok) << c.checksum;
    EXPECT_EQ(used, kAmsatBlockLines) << c.checksum;
  }
}

TEST(AmsatBlock, ReadsEpochsOfEveryForm) {
  const struct {
    const char* epoch;
    std::uint16_t year;
    double day;
  } cases[] = {
      {"118020.5", 2018, 20.5}, {"18020.5", 2018, 20.5},    {"94123.45678901", 1994, 123.45678901},
      {"57001.0", 1957, 1.0},   {"56366.25", 2056, 366.25}, {"05001", 2005, 1.0},
      {"100001.0", 2000, 1.0},
  };
  for (const auto& c : cases) {
    SatRecord w = Sat7();
    Lines lines = formats::AmsatReportLines(w, false);
    lines[2] = std::string("Epoch time: ") + c.epoch;
    SatRecord r;
    std::size_t used = 0;
    SetFault fault;
    // Only the checksum may fail, as the epoch's digits count in it.
    bool ok = ReadAmsatBlock(lines, 0, r, used, fault);
    EXPECT_TRUE(ok || fault.offset == 12) << c.epoch << ": " << fault.text;
    EXPECT_EQ(r.epochYear, c.year) << c.epoch;
    EXPECT_EQ(r.epochDay, c.day) << c.epoch;
  }
}

struct BrokenBlock {
  const char* what;
  Lines lines;
  std::size_t used;
  std::size_t offset;
  const char* text;
};

TEST(AmsatBlock, ReportsWhereABlockBreaks) {
  Lines whole = formats::AmsatReportLines(Sat7(), true);
  Lines noEccentricity = whole;
  noEccentricity.erase(noEccentricity.begin() + 6);
  Lines badInclination = whole;
  badInclination[4] = "Inclination:       ninety";
  Lines badChecksum = whole;
  badChecksum[12] = "Checksum:          426";
  Lines noName = whole;
  noName[0] = "Satellite:   ";
  const BrokenBlock cases[] = {
      {"a line missing", noEccentricity, 6, 6, "the block breaks off: 'Eccentricity:' expected"},
      {"a value that is no number", badInclination, 5, 4, "no valid value after 'Inclination:'"},
      {"a wrong checksum", badChecksum, 13, 12, "the checksum is 426, the block sums to 425"},
      {"no checksum line at the end", Lines(whole.begin(), whole.end() - 1), 12, 12,
       "the block breaks off: 'Checksum:' expected"},
      {"no name", noName, 1, 0, "no valid value after 'Satellite:'"},
  };
  for (const BrokenBlock& c : cases) {
    SatRecord r;
    std::size_t used = 99;
    SetFault fault;
    EXPECT_FALSE(ReadAmsatBlock(c.lines, 0, r, used, fault)) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
    EXPECT_EQ(fault.offset, c.offset) << c.what;
    EXPECT_EQ(fault.text, c.text) << c.what;
  }
}

}  // namespace
}  // namespace formats
