// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite's elements as a name line and the two NASA element lines.
//
//   line 1  columns  piece                      line 2  columns  piece
//           1-2      "1 "                               1-2      "2 "
//           3-7      catalogNumber                      3-7      catalogNumber
//           8-17     "U  0   0  "                       8-16     inclination, 9 wide, 4 dec.
//           18-32    epoch value, 15 wide, 8 dec.       17-25    raan, 9 wide, 4 dec.
//           33-43    decayRate, 11 wide, 8 dec.         26       " "
//           44-64    "  00000-0  00000-0 0 "            27-33    eccentricity * 1e7, 7 digits
//           65-68    elementSet, 4 wide                 34-42    argPerigee, 9 wide, 4 dec.
//           69       checksum digit                     43-51    meanAnomaly, 9 wide, 4 dec.
//                                                       52-63    meanMotion, 12 wide, 8 dec.
//                                                       64-68    epochRev, 5 wide
//                                                       69       checksum digit
// A value wider than its columns is written whole and moves the later pieces right.
#include "formats/nasa_tle.h"

#include <array>

#include "common/number_format.h"
#include "common/short_string.h"
#include "common/text_rules.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

struct TlePiece {
  const char* fixed;  // written as it stands when value is nullptr
  std::string (*value)(const SatRecord&);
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

constexpr std::array<TlePiece, 7> kLine1 = {{
    {"1 ", nullptr},
    {nullptr, CatalogText},
    {"U  0   0  ", nullptr},
    {nullptr, Epoch},
    {nullptr, DecayRate},
    {"  00000-0  00000-0 0 ", nullptr},
    {nullptr, ElementSet},
}};

constexpr std::array<TlePiece, 10> kLine2 = {{
    {"2 ", nullptr},
    {nullptr, CatalogText},
    {nullptr, Inclination},
    {nullptr, Raan},
    {" ", nullptr},
    {nullptr, Eccentricity},
    {nullptr, ArgPerigee},
    {nullptr, MeanAnomaly},
    {nullptr, MeanMotion},
    {nullptr, EpochRev},
}};

// The pieces in order, then the checksum digit of everything before it.
template <std::size_t kCount>
std::string ElementLine(const std::array<TlePiece, kCount>& pieces, const SatRecord& record) {
  std::string line;
  for (const TlePiece& piece : pieces) line += piece.value ? piece.value(record) : piece.fixed;
  if (line.size() >= common::kShortStringMax) line.resize(common::kShortStringMax - 1);
  line += static_cast<char>('0' + TleChecksum(line));
  return line;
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

}  // namespace formats
