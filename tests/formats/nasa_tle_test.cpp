// SPDX-License-Identifier: GPL-2.0-or-later
// The NASA two-line sets: the lines written (layout, checksum digits, real element sets) and
// read back (real sets, the lines written here, every kind of fault).
#include "formats/nasa_tle.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "support/sat7_record.h"

namespace formats {
namespace {

using Lines = std::vector<std::string>;

// Checks the two-line format in both directions. The first half changes single fields of the Sat7
// record, writes it with NasaTleLines and compares columns, line lengths and checksum digits, then
// rebuilds real sets from a data file. The second half gives lines to ReadTleLines and compares
// the record or the SetFault it fills in, and also covers the helpers that recognise element lines
// and name unnamed sets. The two meet in the round trips, where written lines are read back.
// Column numbers in names and messages count from 1, substr offsets from 0.
satdb::SatRecord Sat7() { return testing_support::Sat7Record(); }

// The published rule, written out once more: digits weigh their value, "-" weighs 1.
char ChecksumDigit(const std::string& text) {
  // Kept apart from TleChecksum on purpose: ExpectChecksumDigitLast compares a line with both, so
  // an error in the library's sum cannot confirm itself.
  int sum = 0;
  for (char c : text) sum += (c >= '0' && c <= '9') ? c - '0' : (c == '-' ? 1 : 0);
  return static_cast<char>('0' + sum % 10);
}

void ExpectChecksumDigitLast(const std::string& line) {
  // back() and the substr below need at least one character, hence the ASSERT.
  ASSERT_FALSE(line.empty());
  std::string body = line.substr(0, line.size() - 1);
  EXPECT_EQ(line.back(), ChecksumDigit(body)) << line;
  EXPECT_EQ(line.back(), '0' + TleChecksum(body)) << line;
}

TEST(NasaTle, WritesTheSat7Example) {
  const Lines expected = {
      "SAT-7",
      "1 14129U  0   0   94123.45678901 0.00000123  00000-0  00000-0 0  5123",
      "2 14129  98.7654 210.1234 0012345  45.6789 314.1593 14.29876543234560",
  };
  EXPECT_EQ(NasaTleLines(Sat7()), expected);
}

// "1 14129U" sums to 1+1+4+1+2+9 = 18, which leaves 8. Plus signs, points, blanks, letters and
// bytes above 127 weigh nothing.
TEST(NasaTleChecksum, WeighsDigitsAndMinusSignsOnly) {
  EXPECT_EQ(TleChecksum(""), 0);
  EXPECT_EQ(TleChecksum("1 14129U"), 8);
  EXPECT_EQ(TleChecksum("-+. AZaz\xF8"), 1);
  EXPECT_EQ(TleChecksum("99999"), 5);
  EXPECT_EQ(TleChecksum(std::string(1000, '9')), 0);
}

// The rate's sign stands in column 34 with the point after it; a rate whose text is wider
// keeps it, and the line keeps its 69 characters either way.
TEST(NasaTle, WritesANegativeDecayRateWithoutItsLeadingZero) {
  // The sign survives when the digits are zero, for -0.0 as well as for -1e-12, which rounds to
  // zero. At eight decimals -0.999999996 becomes -1.00000000; its leading 1 cannot be dropped, so
  // the sign moves out to column 33.
  struct Case {
    double rate;
    const char* columns33To43;
  } cases[] = {
      {-0.00000123, " -.00000123"}, {-0.0, " -.00000000"},         {-1e-12, " -.00000000"},
      {-0.99999999, " -.99999999"}, {-0.999999996, "-1.00000000"}, {0.00000123, " 0.00000123"},
      {0.0, " 0.00000000"},
  };
  for (const Case& c : cases) {
    satdb::SatRecord record = Sat7();
    record.decayRate = c.rate;
    std::string line1 = NasaTleLines(record)[1];
    ASSERT_EQ(line1.size(), 69u) << c.rate;
    EXPECT_EQ(line1.substr(32, 11), c.columns33To43) << c.rate;
    ExpectChecksumDigitLast(line1);
  }
  satdb::SatRecord record = Sat7();
  record.decayRate = -0.00000123;
  record.elementSet = 0;
  // An element set of 0 is written as a right-aligned 0 in column 68. The line sums to 86, hence
  // the final 6.
  EXPECT_EQ(NasaTleLines(record)[1],
            "1 14129U  0   0   94123.45678901 -.00000123  00000-0  00000-0 0    06");
}

TEST(NasaTle, WritesCatalogNumbersFrom100000InTheAlpha5Form) {
  struct Case {
    std::int32_t number;
    const char* text;
  } cases[] = {
      {0, "00000"},      {14129, "14129"},  {99999, "99999"},  {-1, "67295"},
      {100000, "A0000"}, {182345, "J2345"}, {189999, "J9999"}, {190000, "K0000"},
      {230000, "P0000"}, {249999, "Q9999"}, {339999, "Z9999"},
  };
  for (const Case& c : cases) {
    satdb::SatRecord record = Sat7();
    record.catalogNumber = c.number;
    Lines lines = NasaTleLines(record);
    std::string text = c.text;
    EXPECT_EQ(lines[1].substr(2, text.size()), text) << c.number;
    EXPECT_EQ(lines[2].substr(2, text.size()), text) << c.number;
    EXPECT_EQ(lines[1].size(), 64 + text.size()) << c.number;
    ExpectChecksumDigitLast(lines[1]);
    ExpectChecksumDigitLast(lines[2]);
  }
}

TEST(NasaTle, AnswersACatalogNumberBeyondTheAlpha5FormWithOneLineInsteadOfASet) {
  for (std::int32_t number : {340000, 400000, 999999999, INT32_MAX}) {
    satdb::SatRecord record = Sat7();
    record.catalogNumber = number;
    EXPECT_EQ(NasaTleLines(record),
              Lines{"SAT-7: catalog number " + std::to_string(number) +
                    " does not fit the two-line format; send -A for these elements."});
  }
}

TEST(NasaTle, WritesTheEpochFrom2000WithSixIntegerDigits) {
  satdb::SatRecord record = Sat7();
  record.epochYear = 2001;
  record.epochDay = 5.5;
  std::string line1 = NasaTleLines(record)[1];
  // Columns 18 to 32. The year is counted from 1900, so 2001 gives 101 and its extra digit takes
  // column 18, which is blank for years before 2000; the line therefore does not grow.
  EXPECT_EQ(line1.substr(17, 15), "101005.50000000");
  EXPECT_EQ(line1.size(), 69u);
  ExpectChecksumDigitLast(line1);
}

TEST(NasaTle, RoundsTheEccentricityDigitsHalfToEven) {
  // The value is scaled by ten million and a tie goes to the even digit: 2.5e-7 is 2.5 and gives
  // 2, while 3.5e-7 is 3.5 and gives 4. Rounding ties upward would turn the first into 3.
  struct Case {
    double eccentricity;
    const char* text;
  } cases[] = {
      {0.0, "0000000"},     {2.5e-7, "0000002"},    {3.5e-7, "0000004"},
      {1.35e-6, "0000014"}, {0.9999999, "9999999"}, {0.0012345, "0012345"},
  };
  for (const Case& c : cases) {
    satdb::SatRecord record = Sat7();
    record.eccentricity = c.eccentricity;
    EXPECT_EQ(NasaTleLines(record)[2].substr(26, 7), c.text) << c.eccentricity;
  }
}

TEST(NasaTle, WidensALineForValuesBeyondTheirColumns) {
  satdb::SatRecord record = Sat7();
  record.elementSet = 10000;
  record.epochRev = 123456;
  Lines lines = NasaTleLines(record);
  // One digit too many in either field pushes the checksum digit to column 70. Nothing is cut off,
  // and the reader has to cope with such lines, as the round trips check.
  EXPECT_EQ(lines[1].size(), 70u);
  EXPECT_EQ(lines[1].substr(64, 5), "10000");
  EXPECT_EQ(lines[2].size(), 70u);
  EXPECT_EQ(lines[2].substr(63, 6), "123456");
  ExpectChecksumDigitLast(lines[1]);
  ExpectChecksumDigitLast(lines[2]);
}

TEST(NasaTle, LeavesTheNameOutOfEveryChecksum) {
  satdb::SatRecord digits = Sat7();
  // Digits and a minus sign in the name would change a checksum if the name were counted.
  digits.name = "123-456 \x1A";
  Lines lines = NasaTleLines(digits);
  EXPECT_EQ(lines[0], "123-456 \x1A");
  EXPECT_EQ(lines[1], NasaTleLines(Sat7())[1]);
  EXPECT_EQ(lines[2], NasaTleLines(Sat7())[2]);
}

TEST(NasaTle, StaysWithinShortStringsForValuesNoRecordHolds) {
  satdb::SatRecord record = Sat7();
  // Printed in full, this day would take 309 digits and the mean motion below 301, so the
  // 255-character bound holds only if the writer limits its output.
  record.epochDay = std::numeric_limits<double>::max();
  record.decayRate = std::numeric_limits<double>::quiet_NaN();
  record.eccentricity = -std::numeric_limits<double>::infinity();
  record.meanMotion = -1e300;
  for (const std::string& line : NasaTleLines(record)) {
    EXPECT_LE(line.size(), 255u);
  }
  ExpectChecksumDigitLast(NasaTleLines(record)[1]);
  EXPECT_EQ(NasaTleLines(record)[2].substr(26, 7), "7483648");  // INT32_MIN, 7 digits
}

// --- Real element sets of January 2018 --------------------------------------------------

struct ElementSet {
  std::string name, line1, line2;
};

std::vector<ElementSet> ReadElementSets() {
  // Binary mode keeps the carriage returns of CRLF lines on every platform, and the loop strips
  // them. A file that cannot be opened yields no sets, which the test's count of 150 catches.
  std::ifstream file(KEPSRV_SOURCE_DIR "/tests/data/real-2018/tle.txt", std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::vector<ElementSet> sets;
  for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
    sets.push_back({lines[i], lines[i + 1], lines[i + 2]});
  }
  return sets;
}

// The columns from..from+width-1 (counted from 1), leading blanks skipped.
std::string_view Columns(const std::string& line, std::size_t from, std::size_t width) {
  // The view points into line, so the string has to outlive it.
  std::string_view text = std::string_view(line).substr(from - 1, width);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

template <typename Number>
Number Parse(const std::string& line, std::size_t from, std::size_t width) {
  std::string_view text = Columns(line, from, width);
  Number value{};
  // from_chars skips no blanks, which is why Columns removes the leading ones. The end pointer
  // must reach the end of the field, so trailing blanks or stray characters count as a failure;
  // the value is then reported and the test goes on.
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size())
      << "columns " << from << " in " << line;
  return value;
}

// The record as FBB keeps a set: the two-digit year counted from 1900.
satdb::SatRecord RecordOf(const ElementSet& set) {
  // Fields are cut by column because neighbours can touch: a mean motion of 14.13196332 followed
  // by revolution 19015 is printed as 14.1319633219015.
  satdb::SatRecord r;
  r.name = set.name;
  r.catalogNumber = Parse<std::int32_t>(set.line1, 3, 5);
  r.epochYear = static_cast<std::uint16_t>(1900 + Parse<int>(set.line1, 19, 2));
  r.epochDay = Parse<double>(set.line1, 21, 12);
  r.decayRate = Parse<double>(set.line1, 34, 10);
  r.elementSet = Parse<std::int32_t>(set.line1, 65, 4);
  r.inclination = Parse<double>(set.line2, 9, 8);
  r.raan = Parse<double>(set.line2, 18, 8);
  // The format leaves out "0.", so 0000893 becomes 0.0000893. The joined string is a temporary
  // that lives until Parse has returned its number.
  r.eccentricity = Parse<double>("0." + set.line2.substr(26, 7), 1, 9);
  r.argPerigee = Parse<double>(set.line2, 35, 8);
  r.meanAnomaly = Parse<double>(set.line2, 44, 8);
  r.meanMotion = Parse<double>(set.line2, 53, 11);
  r.epochRev = Parse<std::int32_t>(set.line2, 64, 5);
  return r;
}

struct Field {
  std::size_t from;   // first column, counted from 1
  std::size_t width;  // digits before the point, or of the whole number
};

// Some publishers fill fields with zeros ('097.4341', '0212') where others leave blanks.
// Zeros weigh nothing, so the line with blanks in their place keeps its checksum digit.
std::string WithoutLeadingZeros(std::string line, std::initializer_list<Field> fields) {
  for (const Field& field : fields) {
    // The bound stops before the last digit, so a field of zeros keeps one. For {9, 3} columns 9
    // and 10 may be blanked and column 11 stays: '097' becomes ' 97', '000' becomes '  0'.
    for (std::size_t i = field.from - 1; i + 2 < field.from + field.width; ++i) {
      if (line[i] == ' ') continue;
      if (line[i] != '0') break;
      line[i] = ' ';
    }
  }
  return line;
}

TEST(NasaTleRealSets, RebuildsThePublishedLinesWithTheirChecksums) {
  std::vector<ElementSet> sets = ReadElementSets();
  ASSERT_EQ(sets.size(), 150u);
  for (const ElementSet& set : sets) {
    SCOPED_TRACE(set.name);
    Lines lines = NasaTleLines(RecordOf(set));
    ASSERT_EQ(lines.size(), 3u);
    const std::string& line1 = lines[1];
    ASSERT_EQ(line1.size(), 69u) << line1;
    ExpectChecksumDigitLast(line1);
    ExpectChecksumDigitLast(lines[2]);
    // Line 2 is the published line, checksum digit included.
    EXPECT_EQ(lines[2], WithoutLeadingZeros(set.line2,
                                            {{9, 3}, {18, 3}, {35, 3}, {44, 3}, {53, 2}, {64, 5}}));
    // Line 1 keeps the published catalog number, epoch, rate and element set number; a
    // positive rate has a 0 where the published line leaves its sign blank.
    EXPECT_EQ(line1.substr(0, 7), set.line1.substr(0, 7));
    EXPECT_EQ(line1.substr(17, 16), set.line1.substr(17, 16));
    EXPECT_EQ(line1[33], set.line1[33] == ' ' ? '0' : set.line1[33]) << line1;
    EXPECT_EQ(line1.substr(34, 9), set.line1.substr(34, 9));
    EXPECT_EQ(line1.substr(43, 21), "  00000-0  00000-0 0 ");
    EXPECT_EQ(line1.substr(64, 4), WithoutLeadingZeros(set.line1, {{65, 4}}).substr(64, 4));
  }
}

}  // namespace
}  // namespace formats

namespace formats {
namespace {

using satdb::SatRecord;

const std::string kJpss1Line1 =
    "1 43013U 17073A   18020.90595486 -.00000036  00000-0  37063-5 0  9990";
const std::string kJpss1Line2 =
    "2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015";

// The published rule, written out for the fixtures: digits weigh their value, "-" 1.
std::string WithChecksum(std::string line) {
  // Appends the digit without padding, so a fixture has to bring exactly 68 characters for the
  // digit to land in column 69.
  int sum = 0;
  for (char c : line) sum += (c >= '0' && c <= '9') ? c - '0' : (c == '-' ? 1 : 0);
  return line + static_cast<char>('0' + sum % 10);
}

// line without its checksum digit, with text put over it at column (counted from 1).
std::string Patched(const std::string& line, std::size_t column, const std::string& text) {
  // Replacing as many characters as text has keeps the other columns in place. The checksum is
  // made anew so that a patched line fails for its field and not for its digit.
  std::string body = line.substr(0, line.size() - 1);
  body.replace(column - 1, text.size(), text);
  return WithChecksum(body);
}

TEST(NasaTleSet, ReadsARealSet) {
  SatRecord r;
  SetFault fault;
  ASSERT_TRUE(ReadTleLines(kJpss1Line1, kJpss1Line2, r, fault)) << fault.text;
  testing_support::ExpectSameElements(r, testing_support::Jpss1Record(), 2018, "JPSS-1");
  // ReadTleLines sees no name line and leaves the name to its caller.
  EXPECT_EQ(r.name, "");
}

TEST(NasaTleSet, ReadsAnOldSetWithBlanksAndTrailingBlanks) {
  // 1998, catalog number with leading blanks, positive decay rate, blank element set.
  std::string line1 =
      WithChecksum("1   694U 63047A   98123.50000000  .00000123  00000-0  10000-3 0     ");
  std::string line2 =
      WithChecksum("2   694  30.3567  49.3864 0587298 116.6761 249.5182 14.02251561    1");
  SatRecord r;
  SetFault fault;
  // With blanks appended, the checksum digit is no longer the last character of either argument.
  ASSERT_TRUE(ReadTleLines(line1 + "   ", line2 + " ", r, fault)) << fault.text;
  EXPECT_EQ(r.catalogNumber, 694);
  EXPECT_EQ(r.epochYear, 1998);
  EXPECT_EQ(r.epochDay, 123.5);
  EXPECT_EQ(r.decayRate, 0.00000123);
  EXPECT_EQ(r.elementSet, 0);
  EXPECT_EQ(r.epochRev, 1);
}

// yearRead is separate because the year need not come back as stored. A record of 1918 writes
// "18", which reads as 2018; a record of 2018 writes "118" from column 18 and reads as 2018 too.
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
  r.elementSet = 10000;
  r.epochRev = 123456;
  cases.push_back({"lines widened by a large element set and revolution", r, 1994});
  return cases;
}

TEST(NasaTleSet, ReadsBackEveryFieldOfKepsrvsOwnLines) {
  for (const RoundTrip& c : RoundTrips()) {
    std::vector<std::string> lines = formats::NasaTleLines(c.record);
    SatRecord r;
    SetFault fault;
    ASSERT_TRUE(ReadTleLines(lines[1], lines[2], r, fault)) << c.what << ": " << fault.text;
    testing_support::ExpectSameElements(r, c.record, c.yearRead, c.what);
  }
}

struct FaultCase {
  const char* what;
  std::string line1;
  std::string line2;
  std::size_t offset;
  const char* text;
};

TEST(NasaTleSet, NamesTheFaultyLineAndWhatIsWrong) {
  std::string wrong1 = kJpss1Line1.substr(0, 68) + "1";
  std::string wrong2 = kJpss1Line2.substr(0, 68) + "4";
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

TEST(NasaTleSet, TellsElementLinesFromOtherText) {
  // The line number, one blank and a five-character catalog number decide, whether blank-padded or
  // Alpha-5. Length does not count: the first line has 32 characters and is still recognised, so a
  // line cut short can be reported instead of being passed over as text.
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

TEST(NasaTleSet, NamesASetWithoutNameLineByDesignatorOrCatalogNumber) {
  // The designator comes first, then the catalog number as printed: A0001 is not turned into
  // 100001. The placeholder "0   0" that this program's own lines carry is not taken for a
  // designator.
  EXPECT_EQ(UnnamedSetName("1 41568U 98067JS  18020.44277298"), "98067JS");
  EXPECT_EQ(UnnamedSetName("1 43013U          18020.90595486"), "43013");
  EXPECT_EQ(UnnamedSetName("1 A0001U  0   0   18020.90595486"), "A0001");
}

}  // namespace
}  // namespace formats
