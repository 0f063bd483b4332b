// SPDX-License-Identifier: GPL-2.0-or-later
// AMSAT verbose element sets: the thirteen labelled lines read into a record.
#include "tools/satdat/amsat_block.h"

#include <array>

#include "common/text_rules.h"
#include "formats/amsat_report.h"
#include "tools/satdat/keps_fields.h"

namespace satdat {
namespace {

using satdb::SatRecord;

using ValueReader = bool (*)(std::string_view value, SatRecord& record);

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

// The values of lines 1 to 12 in the report's order, each line labelled as the server's
// report labels it (formats::AmsatLabel); the checksum line follows them.
constexpr std::array<ValueReader, 12> kValueReaders = {
    ReadName,        ReadCatalog,    ReadEpoch,        ReadElementSet,
    ReadInclination, ReadRaan,       ReadEccentricity, ReadArgPerigee,
    ReadMeanAnomaly, ReadMeanMotion, ReadDecayRate,    ReadEpochRev,
};
constexpr std::size_t kChecksumLine = kValueReaders.size();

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
  if (AfterLabel(line, formats::AmsatLabel(index), rest)) return true;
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
  std::string_view label =
      index == kMeanAnomalyLine ? kMeanAnomalySpelled : formats::AmsatLabel(index);
  return std::string(label) + ":";
}

// Lines 1 to 12 of the block: labels checked, values read, weights summed.
bool ReadLines(const std::vector<std::string>& lines, std::size_t first, SatRecord& record,
               BlockWeights& weights, std::size_t& used, SetFault& fault) {
  for (std::size_t i = 0; i < kValueReaders.size(); ++i) {
    std::string_view rest;
    if (first + i >= lines.size() || !MatchLabel(lines[first + i], i, rest)) {
      used = i;
      fault = {i, "the block breaks off: '" + ExpectedLabel(i) + "' expected"};
      return false;
    }
    std::string_view value = i == 0 ? rest : FirstWord(rest);
    if (!kValueReaders[i](value, record)) {
      used = i + 1;
      fault = {i, "no valid value after '" + ExpectedLabel(i) + "'"};
      return false;
    }
    weights.wholeLines += formats::LineWeight(lines[first + i]);
    weights.values += formats::LineWeight(value);
    if (i == 0) weights.name = formats::LineWeight(value);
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

}  // namespace satdat
