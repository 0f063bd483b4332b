// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite's elements as the thirteen-line AMSAT verbose report.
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

#include "common/number_format.h"
#include "common/short_string.h"
#include "common/text_rules.h"
#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

using ValueText = std::string (*)(const SatRecord&);

struct ReportLine {
  const char* label;
  ValueText value;
  ValueText comment;  // what the commented report adds; nullptr for nothing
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

// Lines 1 to 12; the checksum line follows them.
constexpr std::array<ReportLine, 12> kReportLines = {{
    {"Satellite: ", Name, nullptr},
    {"Catalog number:  ", CatalogText, nullptr},
    {"Epoch time:     ", Epoch, nullptr},
    {"Element set:  ", ElementSet, UnknownSet},
    {"Inclination:     ", Inclination, InclinationDms},
    {"RA of node:      ", Raan, RaanDms},
    {"Eccentricity:    ", Eccentricity, nullptr},
    {"Arg of perigee:  ", ArgPerigee, ArgPerigeeDms},
    {"Mean anomoly:    ", MeanAnomaly, MeanAnomalyDms},
    {"Mean motion:     ", MeanMotion, PerDay},
    {"Decay rate:      ", DecayRate, PerDaySquared},
    {"Epoch rev:   ", EpochRev, nullptr},
}};

constexpr char kChecksumLabel[] = "Checksum:    ";

std::string BuildLine(const ReportLine& entry, const SatRecord& record, bool commented) {
  std::string line = entry.label + entry.value(record);
  if (commented && entry.comment != nullptr) line += entry.comment(record);
  return common::CutShort(line);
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
  std::int32_t checksum = 0;
  for (const ReportLine& entry : kReportLines) {
    lines.push_back(BuildLine(entry, record, commented));
    checksum += LineWeight(lines.back());
  }
  lines.push_back(kChecksumLabel + common::PaddedInt(checksum, 9));
  return lines;
}

}  // namespace formats
