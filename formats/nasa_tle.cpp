// SPDX-License-Identifier: GPL-2.0-or-later
// NASA two-line element sets: a record written as a name line and the two element lines, and
// the two element lines read back into a record, both through one table of columns.
//
//   line 1  columns  piece                      line 2  columns  piece
//           1-2      "1 "                               1-2      "2 "
//           3-7      catalogNumber                      3-7      catalogNumber
//           8-17     "U  0   0  " written;              8-16     inclination, 9 wide, 4 dec.
//                    10-17 the designator read          17-25    raan, 9 wide, 4 dec.
//           18-32    epoch value, 15 wide, 8 dec.;      26       " "
//                    read as its year (19-20) and       27-33    eccentricity * 1e7, 7 digits,
//                    its day (21-32)                             point assumed
//           33-43    decayRate, 11 wide, 8 dec.         34-42    argPerigee, 9 wide, 4 dec.
//           44-64    "  00000-0  00000-0 0 "            43-51    meanAnomaly, 9 wide, 4 dec.
//           65-68    elementSet, 4 wide                 52-63    meanMotion, 12 wide, 8 dec.
//           69       checksum digit                     64-68    epochRev, 5 wide
//                                                       69       checksum digit
// A value wider than its columns is written whole and moves the later pieces right; the last
// field of each line is read up to the checksum digit, so such a line reads back.
#include "formats/nasa_tle.h"

#include <array>

#include "common/number_format.h"
#include "common/short_string.h"
#include "common/text_rules.h"
#include "formats/keps_fields.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

constexpr std::size_t kLineLength = 69;
constexpr std::size_t kToChecksum = 0;  // a field that runs up to the checksum digit

// One run of columns of an element line. A piece is written as fixed text or from the record
// by write; a field is read back by read. The epoch is written as one piece and read as two
// fields, so its year and day stand as fields of their own, neither fixed nor written.
struct TleColumns {
  std::size_t first;  // counted from 1
  std::size_t last;   // kToChecksum: up to the checksum digit
  const char* fixed;  // written as it stands when write is nullptr
  std::string (*write)(const SatRecord&);
  const char* what;  // named in a reader's fault
  bool (*read)(std::string_view text, SatRecord& record);
};

// 0 to 99999 (and negative numbers) as five digits; 100000 to 339999 in the Alpha-5 form,
// the first two digits as one letter (182345 is J2345). Larger numbers never get here.
std::string CatalogText(const SatRecord& r) {
  std::int32_t n = r.catalogNumber;
  if (n < 100000) return common::ZeroPadded(n, 5);
  return common::Alpha5Letter(n / 10000) + common::ZeroPadded(n % 10000, 4);
}

std::string Epoch(const SatRecord& r) { return common::FixedReal(satdb::EpochValue(r), 15, 8); }

// A negative rate below one in magnitude drops its leading 0 so that the sign stands in
// column 34 as the published format has it: -0.00000123 is written ' -.00000123'.
std::string DecayRate(const SatRecord& r) {
  std::string text = common::FixedReal(r.decayRate, 11, 8);
  if (text.size() == 11 && text.compare(0, 3, "-0.") == 0) return " -." + text.substr(3);
  return text;
}

std::string ElementSet(const SatRecord& r) { return common::PaddedInt(r.elementSet, 4); }
std::string Angle(double degrees) { return common::FixedReal(degrees, 9, 4); }
std::string Inclination(const SatRecord& r) { return Angle(r.inclination); }
std::string Raan(const SatRecord& r) { return Angle(r.raan); }
std::string ArgPerigee(const SatRecord& r) { return Angle(r.argPerigee); }
std::string MeanAnomaly(const SatRecord& r) { return Angle(r.meanAnomaly); }
std::string MeanMotion(const SatRecord& r) { return common::FixedReal(r.meanMotion, 12, 8); }
std::string EpochRev(const SatRecord& r) { return common::PaddedInt(r.epochRev, 5); }

// The decimals of the eccentricity, its leading "0." left out.
std::string Eccentricity(const SatRecord& r) {
  return common::ZeroPadded(common::RoundHalfEven(r.eccentricity * 10000000.0), 7);
}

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

constexpr std::array<TleColumns, 9> kLine1 = {{
    {1, 2, "1 ", nullptr, nullptr, nullptr},
    {3, 7, nullptr, CatalogText, "catalog number", ReadCatalog},
    {8, 17, "U  0   0  ", nullptr, nullptr, nullptr},
    {18, 32, nullptr, Epoch, nullptr, nullptr},
    {19, 20, nullptr, nullptr, "epoch year", ReadYear},
    {21, 32, nullptr, nullptr, "epoch day", ReadDay},
    {33, 43, nullptr, DecayRate, "decay rate", ReadDecayRate},
    {44, 64, "  00000-0  00000-0 0 ", nullptr, nullptr, nullptr},
    {65, kToChecksum, nullptr, ElementSet, "element set number", ReadElementSet},
}};

constexpr std::array<TleColumns, 10> kLine2 = {{
    {1, 2, "2 ", nullptr, nullptr, nullptr},
    {3, 7, nullptr, CatalogText, "catalog number (not line 1's)", SameCatalog},
    {8, 16, nullptr, Inclination, "inclination", ReadInclination},
    {17, 25, nullptr, Raan, "right ascension of the node", ReadRaan},
    {26, 26, " ", nullptr, nullptr, nullptr},
    {27, 33, nullptr, Eccentricity, "eccentricity", ReadEccentricity},
    {34, 42, nullptr, ArgPerigee, "argument of perigee", ReadArgPerigee},
    {43, 51, nullptr, MeanAnomaly, "mean anomaly", ReadMeanAnomaly},
    {52, 63, nullptr, MeanMotion, "mean motion", ReadMeanMotion},
    {64, kToChecksum, nullptr, EpochRev, "revolution number", ReadEpochRev},
}};

// The designator's columns of line 1, and the placeholder written there.
constexpr std::size_t kDesignatorFirst = 10;
constexpr std::size_t kDesignatorLast = 17;
constexpr std::string_view kNoDesignator = "0   0";

// The pieces in order, then the checksum digit of everything before it.
template <std::size_t kCount>
std::string ElementLine(const std::array<TleColumns, kCount>& columns, const SatRecord& record) {
  std::string line;
  for (const TleColumns& piece : columns) {
    if (piece.write != nullptr) {
      line += piece.write(record);
    } else if (piece.fixed != nullptr) {
      line += piece.fixed;
    }
  }
  if (line.size() >= common::kShortStringMax) line.resize(common::kShortStringMax - 1);
  line += static_cast<char>('0' + TleChecksum(line));
  return line;
}

// The line's length and its checksum digit, which comes last.
bool CheckLine(std::string_view line, std::size_t offset, SetFault& fault) {
  std::string number = std::to_string(offset + 1);
  if (line.size() < kLineLength) {
    fault = {offset, "line " + number + " is cut short at " + std::to_string(line.size()) +
                         " characters (a line has 69)"};
    return false;
  }
  int sum = TleChecksum(std::string(line.substr(0, line.size() - 1)));
  if (line.back() == '0' + sum) return true;
  fault = {offset, "line " + number + " fails its checksum (the digit is '" +
                       std::string(1, line.back()) + "', the line sums to " + std::to_string(sum) +
                       ")"};
  return false;
}

template <std::size_t kCount>
bool ReadFields(const std::array<TleColumns, kCount>& columns, std::string_view line,
                std::size_t offset, SatRecord& record, SetFault& fault) {
  for (const TleColumns& field : columns) {
    if (field.read == nullptr) continue;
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
  return line.size() >= 7 && line[0] == digit && line[1] == ' ' &&
         ParseCatalog(line.substr(2, 5), number);
}

}  // namespace

std::vector<std::string> NasaTleLines(const SatRecord& record) {
  if (record.catalogNumber > kLargestTleCatalog) {
    return {common::CutShort(record.name + ": catalog number " +
                             std::to_string(record.catalogNumber) +
                             " does not fit the two-line format; send -A for these elements.")};
  }
  return {record.name, ElementLine(kLine1, record), ElementLine(kLine2, record)};
}

int TleChecksum(const std::string& text) {
  int sum = 0;
  for (char c : text) {
    if (common::IsDigit(c)) sum = (sum + (c - '0')) % 10;
    if (c == '-') sum = (sum + 1) % 10;
  }
  return sum;
}

bool LooksLikeLine1(std::string_view line) { return LooksLikeLine(line, '1'); }
bool LooksLikeLine2(std::string_view line) { return LooksLikeLine(line, '2'); }

bool ReadTleLines(std::string_view line1, std::string_view line2, SatRecord& record,
                  SetFault& fault) {
  line1 = common::TrimRight(line1, common::kBlankOrTab);
  line2 = common::TrimRight(line2, common::kBlankOrTab);
  record = SatRecord{};
  return CheckLine(line1, 0, fault) && CheckLine(line2, 1, fault) &&
         ReadFields(kLine1, line1, 0, record, fault) && ReadFields(kLine2, line2, 1, record, fault);
}

std::string UnnamedSetName(std::string_view line1) {
  std::string_view designator =
      common::Trim(Columns(line1, kDesignatorFirst, kDesignatorLast), common::kBlankOrTab);
  if (!designator.empty() && designator != kNoDesignator) return std::string(designator);
  const TleColumns& catalog = kLine1[1];
  return std::string(
      common::Trim(Columns(line1, catalog.first, catalog.last), common::kBlankOrTab));
}

}  // namespace formats
