// SPDX-License-Identifier: GPL-2.0-or-later
// NASA two-line element sets: the two element lines read into a record.
#include "tools/satdat/tle_set.h"

#include <array>

#include "common/text_rules.h"
#include "formats/nasa_tle.h"
#include "tools/satdat/keps_fields.h"

namespace satdat {
namespace {

using satdb::SatRecord;

// The shortest length accepted, not an exact one: a longer line passes, and its last character is
// then taken as the checksum digit.
constexpr std::size_t kLineLength = 69;
// Columns are counted from 1, so 0 can't clash with a real last column.
constexpr std::size_t kToChecksum = 0;  // a field that runs up to the checksum digit

struct TleField {
  const char* what;   // named in the fault
  std::size_t first;  // columns, counted from 1
  std::size_t last;
  // Stores the value straight into the record and returns false if the text is unusable, so a
  // failed set can leave the record partly filled.
  bool (*read)(std::string_view text, SatRecord& record);
};

bool ReadCatalog(std::string_view text, SatRecord& r) {
  return ParseCatalog(text, r.catalogNumber);
}

// Line 2 repeats line 1's catalog number, which has already been read.
bool SameCatalog(std::string_view text, SatRecord& r) {
  std::int32_t number = 0;
  return ParseCatalog(text, number) && number == r.catalogNumber;
}

bool ReadYear(std::string_view text, SatRecord& r) {
  std::uint32_t year = 0;
  if (text.size() != 2 || !common::ParseUnsigned(text, year)) return false;
  r.epochYear = YearOfTwoDigits(static_cast<std::int32_t>(year));
  return true;
}

bool ReadDay(std::string_view text, SatRecord& r) {
  return ParseReal(text, r.epochDay) && r.epochDay >= 0;
}

// The digits of the eccentricity after an assumed "0."; leading blanks count as zeros.
bool ReadEccentricity(std::string_view text, SatRecord& r) {
  // With the seven columns "  12345", the blanks become zeros and "0.0012345" is parsed. An
  // all-blank field reads as 0, while a blank after the first digit, a sign or a point is refused.
  std::string digits(text);
  for (char& c : digits) {
    if (c != ' ') break;
    c = '0';
  }
  for (char c : digits) {
    if (!common::IsDigit(c)) return false;
  }
  return ParseReal("0." + digits, r.eccentricity);
}

bool ReadDecayRate(std::string_view text, SatRecord& r) { return ParseReal(text, r.decayRate); }
bool ReadInclination(std::string_view text, SatRecord& r) { return ParseReal(text, r.inclination); }
bool ReadRaan(std::string_view text, SatRecord& r) { return ParseReal(text, r.raan); }
bool ReadArgPerigee(std::string_view text, SatRecord& r) { return ParseReal(text, r.argPerigee); }
bool ReadMeanAnomaly(std::string_view text, SatRecord& r) { return ParseReal(text, r.meanAnomaly); }
bool ReadMeanMotion(std::string_view text, SatRecord& r) { return ParseReal(text, r.meanMotion); }
bool ReadElementSet(std::string_view text, SatRecord& r) {
  return ParseInteger(text, true, r.elementSet) && r.elementSet >= 0;
}
bool ReadEpochRev(std::string_view text, SatRecord& r) {
  return ParseInteger(text, true, r.epochRev) && r.epochRev >= 0;
}

// Columns without an entry, such as the designator in 10-17, are not examined here, though they
// still count towards the checksum.
constexpr std::array<TleField, 5> kLine1Fields = {{
    {"catalog number", 3, 7, ReadCatalog},
    {"epoch year", 19, 20, ReadYear},
    {"epoch day", 21, 32, ReadDay},
    {"decay rate", 33, 43, ReadDecayRate},
    {"element set number", 65, kToChecksum, ReadElementSet},
}};

constexpr std::array<TleField, 8> kLine2Fields = {{
    {"catalog number (not line 1's)", 3, 7, SameCatalog},
    {"inclination", 8, 16, ReadInclination},
    {"right ascension of the node", 17, 25, ReadRaan},
    {"eccentricity", 27, 33, ReadEccentricity},
    {"argument of perigee", 34, 42, ReadArgPerigee},
    {"mean anomaly", 43, 51, ReadMeanAnomaly},
    {"mean motion", 52, 63, ReadMeanMotion},
    {"revolution number", 64, kToChecksum, ReadEpochRev},
}};

// The line's length and its checksum digit, which comes last.
bool CheckLine(std::string_view line, std::size_t offset, SetFault& fault) {
  // offset counts from 0 within the set, while the messages count lines from 1.
  std::string number = std::to_string(offset + 1);
  if (line.size() < kLineLength) {
    fault = {offset, "line " + number + " is cut short at " + std::to_string(line.size()) +
                         " characters (a line has 69)"};
    return false;
  }
  // The sum covers everything before the last character, however wide the line is.
  int sum = formats::TleChecksum(std::string(line.substr(0, line.size() - 1)));
  if (line.back() == '0' + sum) return true;
  fault = {offset, "line " + number + " fails its checksum (the digit is '" +
                       std::string(1, line.back()) + "', the line sums to " + std::to_string(sum) +
                       ")"};
  return false;
}

template <std::size_t kCount>
bool ReadFields(const std::array<TleField, kCount>& fields, std::string_view line,
                std::size_t offset, SatRecord& record, SetFault& fault) {
  for (const TleField& field : fields) {
    std::size_t last = field.last == kToChecksum ? line.size() - 1 : field.last;
    if (field.read(Columns(line, field.first, last), record)) continue;
    fault = {offset, "line " + std::to_string(offset + 1) + " has no valid " + field.what +
                         " in columns " + std::to_string(field.first) + "-" + std::to_string(last)};
    return false;
  }
  return true;
}

bool LooksLikeLine(std::string_view line, char digit) {
  std::int32_t number = 0;
  // The size test must come first, as it guards the indexing and the substr. Seven characters are
  // enough, so a truncated element line is still recognised and can be reported by ReadTleLines as
  // cut short.
  return line.size() >= 7 && line[0] == digit && line[1] == ' ' &&
         ParseCatalog(line.substr(2, 5), number);
}

}  // namespace

bool LooksLikeLine1(std::string_view line) { return LooksLikeLine(line, '1'); }
bool LooksLikeLine2(std::string_view line) { return LooksLikeLine(line, '2'); }

bool ReadTleLines(std::string_view line1, std::string_view line2, SatRecord& record,
                  SetFault& fault) {
  // Trailing blanks must go before the checks, because both the checksum and the open-ended last
  // fields are located from the end of the line.
  line1 = common::TrimRight(line1, common::kBlankOrTab);
  line2 = common::TrimRight(line2, common::kBlankOrTab);
  record = SatRecord{};
  return CheckLine(line1, 0, fault) && CheckLine(line2, 1, fault) &&
         ReadFields(kLine1Fields, line1, 0, record, fault) &&
         ReadFields(kLine2Fields, line2, 1, record, fault);
}

std::string UnnamedSetName(std::string_view line1) {
  std::string_view designator = common::Trim(Columns(line1, 10, 17), common::kBlankOrTab);
  // The comparison is with the trimmed text and is exact, including the three inner blanks.
  if (!designator.empty() && designator != "0   0") return std::string(designator);
  return std::string(common::Trim(Columns(line1, 3, 7), common::kBlankOrTab));
}

}  // namespace satdat
