// SPDX-License-Identifier: GPL-2.0-or-later
// The thirteen-line AMSAT verbose report, commented and plain, and its checksum.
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
