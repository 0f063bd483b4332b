// SPDX-License-Identifier: GPL-2.0-or-later
// NASA two-line sets: real sets, KEPSRV's own '-N' lines read back, and every kind of fault.
#include "tools/satdat/tle_set.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/nasa_tle.h"
#include "support/sat7_record.h"

namespace satdat {
namespace {

using satdb::SatRecord;

// The checksum is column 69: the digits and the one minus sign in front of it sum to a multiple of
// 10, hence the final 0. The 999 before it is the element set.
const std::string kJpss1Line1 =
    "1 43013U 17073A   18020.90595486 -.00000036  00000-0  37063-5 0  9990";
// Here the last four digits, 9015, are revolution 901 followed by checksum digit 5.
const std::string kJpss1Line2 =
    "2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015";

// The published rule, written out for the fixtures: digits weigh their value, "-" 1.
std::string WithChecksum(std::string line) {
  int sum = 0;
  // Letters, blanks, points and plus signs add nothing. Only the last digit of the sum is kept, so
  // a sum of 45 would append '5'.
  for (char c : line) sum += (c >= '0' && c <= '9') ? c - '0' : (c == '-' ? 1 : 0);
  return line + static_cast<char>('0' + sum % 10);
}

// line without its checksum digit, with text put over it at column (counted from 1).
std::string Patched(const std::string& line, std::size_t column, const std::string& text) {
  // The old digit has to go first, because WithChecksum appends a new one. The patched line
  // therefore passes the checksum test, and the reader gets as far as the altered field.
  std::string body = line.substr(0, line.size() - 1);
  // As many characters are overwritten as text holds, so later columns stay in place as long as
  // text ends by column 68.
  body.replace(column - 1, text.size(), text);
  return WithChecksum(body);
}

// The reals are compared with no tolerance, so the reader must produce the same value as the
// literal. Eccentricity has no point in the line: 0000893 stands for 0.0000893.
TEST(TleSet, ReadsARealSet) {
  SatRecord r;
  SetFault fault;
  ASSERT_TRUE(ReadTleLines(kJpss1Line1, kJpss1Line2, r, fault)) << fault.text;
  EXPECT_EQ(r.catalogNumber, 43013);
  EXPECT_EQ(r.epochYear, 2018);
  EXPECT_EQ(r.epochDay, 20.90595486);
  EXPECT_EQ(r.decayRate, -0.00000036);
  EXPECT_EQ(r.elementSet, 999);
  EXPECT_EQ(r.inclination, 98.7126);
  EXPECT_EQ(r.raan, 321.4710);
  EXPECT_EQ(r.eccentricity, 0.0000893);
  EXPECT_EQ(r.argPerigee, 65.9680);
  EXPECT_EQ(r.meanAnomaly, 294.1589);
  EXPECT_EQ(r.meanMotion, 14.19549727);
  EXPECT_EQ(r.epochRev, 901);
  // Neither line carries a name, so the field stays empty.
  EXPECT_EQ(r.name, "");
}

TEST(TleSet, ReadsAnOldSetWithBlanksAndTrailingBlanks) {
  // 1998, catalog number with leading blanks, positive decay rate, blank element set.
  std::string line1 =
      WithChecksum("1   694U 63047A   98123.50000000  .00000123  00000-0  10000-3 0     ");
  std::string line2 =
      WithChecksum("2   694  30.3567  49.3864 0587298 116.6761 249.5182 14.02251561    1");
  SatRecord r;
  SetFault fault;
  ASSERT_TRUE(ReadTleLines(line1 + "   ", line2 + " ", r, fault)) << fault.text;
  EXPECT_EQ(r.catalogNumber, 694);
  EXPECT_EQ(r.epochYear, 1998);
  EXPECT_EQ(r.epochDay, 123.5);
  EXPECT_EQ(r.decayRate, 0.00000123);
  EXPECT_EQ(r.elementSet, 0);
  EXPECT_EQ(r.epochRev, 1);
}

SatRecord Sat7() { return testing_support::Sat7Record(); }

// The year is kept apart from the record because two digits in the lines cannot tell 1918 from
// 2018. The other elements are expected back unchanged.
struct RoundTrip {
  const char* what;
  SatRecord record;
  std::uint16_t yearRead;  // the full year that the lines give back
};

std::vector<RoundTrip> RoundTrips() {
  std::vector<RoundTrip> cases;
  cases.push_back({"the worked example", Sat7(), 1994});
  SatRecord r = Sat7();
  r.epochYear = 1918;  // how KEPSRV reads the stored two-digit year 18
  r.decayRate = -0.00000123;
  r.elementSet = 0;
  cases.push_back({"a two-digit year and a negative decay rate", r, 2018});
  // Each case starts again from a fresh record; otherwise the negative decay rate and zero element
  // set above would carry over.
  r = Sat7();
  r.epochYear = 2018;  // a four-digit year puts a 1 in column 18
  r.epochDay = 5.5;
  cases.push_back({"a four-digit year of the 2000s", r, 2018});
  r = Sat7();
  r.catalogNumber = 182345;
  cases.push_back({"an Alpha-5 catalog number", r, 1994});
  r = Sat7();
  r.catalogNumber = 100000;
  r.eccentricity = 0;
  cases.push_back({"the first Alpha-5 number and a zero eccentricity", r, 1994});
  r = Sat7();
  // The element set has four columns and the revolution five, so 10000 and 123456 each need one
  // more and push the checksum digit past column 69.
  r.elementSet = 10000;
  r.epochRev = 123456;
  cases.push_back({"lines widened by a large element set and revolution", r, 1994});
  return cases;
}

TEST(TleSet, ReadsBackEveryFieldOfKepsrvsOwnLines) {
  for (const RoundTrip& c : RoundTrips()) {
    std::vector<std::string> lines = formats::NasaTleLines(c.record);
    SatRecord r;
    SetFault fault;
    // The two element lines are at indexes 1 and 2. A failed read ends the whole test here, so no
    // fields of an unread record are compared.
    ASSERT_TRUE(ReadTleLines(lines[1], lines[2], r, fault)) << c.what << ": " << fault.text;
    const SatRecord& w = c.record;
    EXPECT_EQ(r.catalogNumber, w.catalogNumber) << c.what;
    EXPECT_EQ(r.epochYear, c.yearRead) << c.what;
    EXPECT_EQ(r.epochDay, w.epochDay) << c.what;
    EXPECT_EQ(r.decayRate, w.decayRate) << c.what;
    EXPECT_EQ(r.elementSet, w.elementSet) << c.what;
    EXPECT_EQ(r.inclination, w.inclination) << c.what;
    EXPECT_EQ(r.raan, w.raan) << c.what;
    EXPECT_EQ(r.eccentricity, w.eccentricity) << c.what;
    EXPECT_EQ(r.argPerigee, w.argPerigee) << c.what;
    EXPECT_EQ(r.meanAnomaly, w.meanAnomaly) << c.what;
    EXPECT_EQ(r.meanMotion, w.meanMotion) << c.what;
    EXPECT_EQ(r.epochRev, w.epochRev) << c.what;
  }
}

struct FaultCase {
  const char* what;
  std::string line1;
  std::string line2;
  std::size_t offset;
  const char* text;
};

TEST(TleSet, NamesTheFaultyLineAndWhatIsWrong) {
  // Keeping 68 characters drops just the checksum digit, so the data stay intact and only the
  // digit is wrong: 1 for 0 here, 4 for 5 below.
  std::string wrong1 = kJpss1Line1.substr(0, 68) + "1";
  std::string wrong2 = kJpss1Line2.substr(0, 68) + "4";
  // Cases for field faults go through Patched to keep a valid checksum. "A digit changed" does the
  // reverse: column 25 goes from 9 to 8, then the old digit 0 is put back, so the sum no longer
  // matches.
  const FaultCase cases[] = {
      {"checksum of line 1", wrong1, kJpss1Line2, 0,
       "line 1 fails its checksum (the digit is '1', the line sums to 0)"},
      {"checksum of line 2", kJpss1Line1, wrong2, 1,
       "line 2 fails its checksum (the digit is '4', the line sums to 5)"},
      {"a digit changed", Patched(kJpss1Line1, 25, "8").substr(0, 68) + "0", kJpss1Line2, 0,
       "line 1 fails its checksum"},
      {"line 1 cut short", kJpss1Line1.substr(0, 68), kJpss1Line2, 0,
       "line 1 is cut short at 68 characters (a line has 69)"},
      {"line 2 cut short", kJpss1Line1, kJpss1Line2.substr(0, 40), 1,
       "line 2 is cut short at 40 characters"},
      {"another satellite's line 2", kJpss1Line1, Patched(kJpss1Line2, 3, "43014"), 1,
       "line 2 has no valid catalog number (not line 1's) in columns 3-7"},
      {"a letter in the inclination", kJpss1Line1, Patched(kJpss1Line2, 12, "x"), 1,
       "line 2 has no valid inclination in columns 8-16"},
      {"a blank in the epoch year", Patched(kJpss1Line1, 19, " "), kJpss1Line2, 0,
       "line 1 has no valid epoch year in columns 19-20"},
      {"a blank in the eccentricity", kJpss1Line1, Patched(kJpss1Line2, 31, " "), 1,
       "line 2 has no valid eccentricity in columns 27-33"},
      {"a text for the decay rate", Patched(kJpss1Line1, 34, "  abc     "), kJpss1Line2, 0,
       "line 1 has no valid decay rate in columns 33-43"},
  };
  for (const FaultCase& c : cases) {
    SatRecord r;
    SetFault fault;
    EXPECT_FALSE(ReadTleLines(c.line1, c.line2, r, fault)) << c.what;
    EXPECT_EQ(fault.offset, c.offset) << c.what;
    EXPECT_EQ(fault.text.substr(0, std::string(c.text).size()), c.text) << c.what;
  }
}

// The line number, one blank and five catalog columns decide: "1   694" passes although it is far
// too short to read, while "1 4301" lacks a column. A tab does not count as the blank.
TEST(TleSet, TellsElementLinesFromOtherText) {
  const struct {
    const char* line;
    bool line1;
    bool line2;
  } cases[] = {
      {"1 43013U 17073A   18020.90595486", true, false},
      {"1 A0001U", true, false},
      {"1   694", true, false},
      {"2 43013  98.7126", false, true},
      {"1 of 3 bulletins", false, false},
      {"1 4301", false, false},
      {"11 43013", false, false},
      {"1\t43013", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LooksLikeLine1(c.line), c.line1) << c.line;
    EXPECT_EQ(LooksLikeLine2(c.line), c.line2) << c.line;
  }
}

TEST(TleSet, NamesASetWithoutNameLineByDesignatorOrCatalogNumber) {
  EXPECT_EQ(UnnamedSetName("1 41568U 98067JS  18020.44277298"), "98067JS");
  // With the designator columns blank, the catalog number serves as the name.
  EXPECT_EQ(UnnamedSetName("1 43013U          18020.90595486"), "43013");
  // Lone zeros in the designator columns count as no designator. The Alpha-5 number is returned as
  // printed, not as 100001.
  EXPECT_EQ(UnnamedSetName("1 A0001U  0   0   18020.90595486"), "A0001");
}

}  // namespace
}  // namespace satdat
