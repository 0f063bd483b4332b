// SPDX-License-Identifier: GPL-2.0-or-later
// AMSAT verbose element sets: the thirteen-line report written, and a block read back.
//
//   line  label (length)          value            form             commented mode adds
//      1  "Satellite: " (11)      name             unchanged        -
//      2  "Catalog number:  " 17  catalogNumber    5 digits         -
//      3  "Epoch time:     " 16   epoch value      15 wide, 8 dec.  -
//      4  "Element set:  " 14     elementSet       8 wide           "Unknown" for 0
//      5  "Inclination:     " 17  inclination      10 wide, 4 dec.  deg and (d m s)
//      6  "RA of node:      " 17  raan             10 wide, 4 dec.  deg and (d m s)
//      7  "Eccentricity:    " 17  eccentricity     14 wide, 8 dec.  -
//      8  "Arg of perigee:  " 17  argPerigee       10 wide, 4 dec.  deg and (d m s)
//      9  "Mean anomoly:    " 17  meanAnomaly      10 wide, 4 dec.  deg and (d m s)
//     10  "Mean motion:     " 17  meanMotion       14 wide, 8 dec.  " rev/day"
//     11  "Decay rate:      " 17  decayRate        14 wide, 8 dec.  " rev/day" and 253
//     12  "Epoch rev:   " 13      epochRev         9 wide           -
//     13  "Checksum:    " 13      checksum         9 wide           -
#include "formats/amsat_report.h"

#include <array>
#include <utility>

#include "common/number_format.h"
#include "common/short_string.h"
#include "common/text_rules.h"
#include "formats/keps_fields.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

using ValueText = std::string (*)(const SatRecord&);
using ValueReader = bool (*)(std::string_view value, SatRecord& record);

struct ReportLine {
  const char* label;
  ValueText value;
  ValueText comment;  // what the commented report adds; nullptr for nothing
  ValueReader read;   // the value read back from a block's line
};

// Up to 99999 the catalog number keeps exactly five digits; from 100000 on it is written
// whole rather than losing its leading digits.
std::string CatalogText(const SatRecord& r) {
  if (r.catalogNumber >= 100000) return std::to_string(r.catalogNumber);
  return common::ZeroPadded(r.catalogNumber, 5);
}

std::string Angle(double degrees) { return common::FixedReal(degrees, 10, 4); }

std::string AngleComment(double degrees) {
  return "     deg      (" + common::DegMinSec(degrees) + ")";
}

std::string Name(const SatRecord& r) { return r.name; }
std::string Epoch(const SatRecord& r) { return common::FixedReal(satdb::EpochValue(r), 15, 8); }
std::string ElementSet(const SatRecord& r) { return common::PaddedInt(r.elementSet, 8); }
std::string Inclination(const SatRecord& r) { return Angle(r.inclination); }
std::string Raan(const SatRecord& r) { return Angle(r.raan); }
std::string Eccentricity(const SatRecord& r) { return common::FixedReal(r.eccentricity, 14, 8); }
std::string ArgPerigee(const SatRecord& r) { return Angle(r.argPerigee); }
std::string MeanAnomaly(const SatRecord& r) { return Angle(r.meanAnomaly); }
std::string MeanMotion(const SatRecord& r) { return common::FixedReal(r.meanMotion, 14, 8); }
std::string DecayRate(const SatRecord& r) { return common::FixedReal(r.decayRate, 14, 8); }
std::string EpochRev(const SatRecord& r) { return common::PaddedInt(r.epochRev, 9); }

// The normal line ends in column 22; ten blanks and the word follow it.
std::string UnknownSet(const SatRecord& r) { return r.elementSet == 0 ? "          Unknown" : ""; }
std::string InclinationDms(const SatRecord& r) { return AngleComment(r.inclination); }
std::string RaanDms(const SatRecord& r) { return AngleComment(r.raan); }
std::string ArgPerigeeDms(const SatRecord& r) { return AngleComment(r.argPerigee); }
std::string MeanAnomalyDms(const SatRecord& r) { return AngleComment(r.meanAnomaly); }
std::string PerDay(const SatRecord&) { return " rev/day"; }
std::string PerDaySquared(const SatRecord&) { return " rev/day\xFD"; }

bool ReadName(std::string_view value, SatRecord& r) {
  r.name = std::string(common::Trim(value, common::kBlankOrTab));
  return !r.name.empty();
}

bool ReadCatalog(std::string_view value, SatRecord& r) {
  return ParseCatalog(value, r.catalogNumber);
}

// "118020.90595486": the thousands count the years from 1900, the rest is the day. Five
// digits before the point are a two-digit year and the day. The day is read from its own
// digits, so it is the same real as the one read from a two-line set.
bool ReadEpoch(std::string_view value, SatRecord& r) {
  std::size_t point = value.find('.');
  std::string_view whole = value.substr(0, point);
  if (whole.empty() || whole.size() > 9) return false;
  for (char c : whole) {
    if (!common::IsDigit(c)) return false;
  }
  std::int32_t number = 0;
  if (!ParseInteger(whole, false, number)) return false;
  std::int32_t years = number / 1000;
  if (years > 65535 - 1900) return false;
  r.epochYear = number < 100000 ? YearOfTwoDigits(years) : static_cast<std::uint16_t>(1900 + years);
  std::string day = std::to_string(number % 1000);
  if (point != std::string_view::npos) day += value.substr(point);
  return ParseReal(day, r.epochDay);
}

bool ReadElementSet(std::string_view value, SatRecord& r) {
  return ParseInteger(value, false, r.elementSet) && r.elementSet >= 0;
}
bool ReadInclination(std::string_view value, SatRecord& r) {
  return ParseReal(value, r.inclination);
}
bool ReadRaan(std::string_view value, SatRecord& r) { return ParseReal(value, r.raan); }
bool ReadEccentricity(std::string_view value, SatRecord& r) {
  return ParseReal(value, r.eccentricity) && r.eccentricity >= 0 && r.eccentricity < 1;
}
bool ReadArgPerigee(std::string_view value, SatRecord& r) { return ParseReal(value, r.argPerigee); }
bool ReadMeanAnomaly(std::string_view value, SatRecord& r) {
  return ParseReal(value, r.meanAnomaly);
}
bool ReadMeanMotion(std::string_view value, SatRecord& r) { return ParseReal(value, r.meanMotion); }
bool ReadDecayRate(std::string_view value, SatRecord& r) { return ParseReal(value, r.decayRate); }
bool ReadEpochRev(std::string_view value, SatRecord& r) {
  return ParseInteger(value, false, r.epochRev) && r.epochRev >= 0;
}

// Lines 1 to 12; the checksum line follows them.
constexpr std::array<ReportLine, 12> kReportLines = {{
    {"Satellite: ", Name, nullptr, ReadName},
    {"Catalog number:  ", CatalogText, nullptr, ReadCatalog},
    {"Epoch time:     ", Epoch, nullptr, ReadEpoch},
    {"Element set:  ", ElementSet, UnknownSet, ReadElementSet},
    {"Inclination:     ", Inclination, InclinationDms, ReadInclination},
    {"RA of node:      ", Raan, RaanDms, ReadRaan},
    {"Eccentricity:    ", Eccentricity, nullptr, ReadEccentricity},
    {"Arg of perigee:  ", ArgPerigee, ArgPerigeeDms, ReadArgPerigee},
    {"Mean anomoly:    ", MeanAnomaly, MeanAnomalyDms, ReadMeanAnomaly},
    {"Mean motion:     ", MeanMotion, PerDay, ReadMeanMotion},
    {"Decay rate:      ", DecayRate, PerDaySquared, ReadDecayRate},
    {"Epoch rev:   ", EpochRev, nullptr, ReadEpochRev},
}};
constexpr std::size_t kChecksumLine = kReportLines.size();

constexpr char kChecksumLabel[] = "Checksum:    ";

std::string BuildLine(const ReportLine& entry, const SatRecord& record, bool commented) {
  std::string line = entry.label + entry.value(record);
  if (commented && entry.comment != nullptr) line += entry.comment(record);
  return common::CutShort(std::move(line));
}

// The line that bulletins spell otherwise than the server's report does ("anomoly").
constexpr std::size_t kMeanAnomalyLine = 8;
constexpr std::string_view kMeanAnomalySpelled = "Mean anomaly";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The text after "label:" when line carries the label (blanks allowed before the line's
// text and before the colon); false otherwise.
bool AfterLabel(std::string_view line, std::string_view label, std::string_view& rest) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  if (line.size() < label.size()) return false;
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (LowerAscii(line[i]) != LowerAscii(label[i])) return false;
  }
  line.remove_prefix(label.size());
  line = common::TrimLeft(line);
  if (line.empty() || line.front() != ':') return false;
  rest = line.substr(1);
  return true;
}

// The text after the label of block line `index` (0 to 12).
bool MatchLabel(std::string_view line, std::size_t index, std::string_view& rest) {
  if (AfterLabel(line, AmsatLabel(index), rest)) return true;
  return index == kMeanAnomalyLine && AfterLabel(line, kMeanAnomalySpelled, rest);
}

// The first word of the text after the label.
std::string_view FirstWord(std::string_view rest) {
  rest = common::Trim(rest, common::kBlankOrTab);
  std::size_t end = rest.find_first_of(" \t");
  return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// The three weights that a block's checksum may give.
struct BlockWeights {
  std::int32_t wholeLines = 0;
  std::int32_t values = 0;
  std::int32_t name = 0;
};

bool ChecksumAgrees(const BlockWeights& w, std::int32_t stated) {
  return stated == w.wholeLines || stated == w.values || stated == w.values - w.name;
}

// The label that a fault names: as bulletins spell it.
std::string ExpectedLabel(std::size_t index) {
  std::string_view label = index == kMeanAnomalyLine ? kMeanAnomalySpelled : AmsatLabel(index);
  return std::string(label) + ":";
}

// Lines 1 to 12 of the block: labels checked, values read, weights summed.
bool ReadLines(const std::vector<std::string>& lines, std::size_t first, SatRecord& record,
               BlockWeights& weights, std::size_t& used, SetFault& fault) {
  for (std::size_t i = 0; i < kReportLines.size(); ++i) {
    std::string_view rest;
    if (first + i >= lines.size() || !MatchLabel(lines[first + i], i, rest)) {
      used = i;
      fault = {i, "the block breaks off: '" + ExpectedLabel(i) + "' expected"};
      return false;
    }
    std::string_view value = i == 0 ? rest : FirstWord(rest);
    if (!kReportLines[i].read(value, record)) {
      used = i + 1;
      fault = {i, "no valid value after '" + ExpectedLabel(i) + "'"};
      return false;
    }
    weights.wholeLines += LineWeight(lines[first + i]);
    weights.values += LineWeight(value);
    if (i == 0) weights.name = LineWeight(value);
  }
  return true;
}

bool ReadChecksum(const std::vector<std::string>& lines, std::size_t first,
                  const BlockWeights& weights, std::size_t& used, SetFault& fault) {
  std::size_t offset = kChecksumLine;
  std::string_view rest;
  used = offset;
  if (first + offset >= lines.size() || !MatchLabel(lines[first + offset], offset, rest)) {
    fault = {offset, "the block breaks off: '" + ExpectedLabel(offset) + "' expected"};
    return false;
  }
  used = kAmsatBlockLines;
  std::int32_t stated = 0;
  if (!ParseInteger(FirstWord(rest), false, stated)) {
    fault = {offset, "no valid value after '" + ExpectedLabel(offset) + "'"};
    return false;
  }
  if (ChecksumAgrees(weights, stated)) return true;
  fault = {offset, "the checksum is " + std::to_string(stated) + ", the block sums to " +
                       std::to_string(weights.wholeLines)};
  return false;
}

}  // namespace

std::string_view AmsatLabel(std::size_t line) {
  if (line > kReportLines.size()) return {};
  std::string_view label = line < kReportLines.size() ? kReportLines[line].label : kChecksumLabel;
  return label.substr(0, label.find(':'));
}

std::int32_t LineWeight(std::string_view line) {
  std::int32_t weight = 0;
  for (char c : line) {
    if (common::IsDigit(c)) weight += c - '0';
    if (c == '-') weight += 1;
    if (c == '+') weight += 2;
  }
  return weight;
}

std::vector<std::string> AmsatReportLines(const SatRecord& record, bool commented) {
  std::vector<std::string> lines;
  lines.reserve(kChecksumLine + 1);
  std::int32_t checksum = 0;
  for (const ReportLine& entry : kReportLines) {
    lines.push_back(BuildLine(entry, record, commented));
    checksum += LineWeight(lines.back());
  }
  lines.push_back(kChecksumLabel + common::PaddedInt(checksum, 9));
  return lines;
}

bool LooksLikeAmsatStart(std::string_view line) {
  std::string_view rest;
  return MatchLabel(line, 0, rest);
}

bool ReadAmsatBlock(const std::vector<std::string>& lines, std::size_t first, SatRecord& record,
                    std::size_t& used, SetFault& fault) {
  record = SatRecord{};
  BlockWeights weights;
  return ReadLines(lines, first, record, weights, used, fault) &&
         ReadChecksum(lines, first, weights, used, fault);
}

}  // namespace formats
