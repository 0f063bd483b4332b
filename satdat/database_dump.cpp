// SPDX-License-Identifier: GPL-2.0-or-later
// Every record of a database as text: a table of its fields, NASA sets or AMSAT reports.
//
//   table column   width  form                 table column    width  form
//   record number      5  integer              mean anomaly        9  4 decimals
//   name              19  two blanks, then     mean motion        12  8 decimals
//                         the name             decay rate         12  8 decimals
//   epoch             16  as the formats       epoch rev           7  integer
//                         write it, 8 dec.     catalog number      8  integer
//   inclination, raan  9  4 decimals           element set         5  integer
//   eccentricity      10  7 decimals
//   arg of perigee     9  4 decimals
#include "satdat/database_dump.h"

#include <algorithm>

#include "common/number_format.h"
#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "satdb/epoch_calendar.h"

namespace satdat {
namespace {

using satdb::SatRecord;

// Cuts the bytes of a database into records by position, decodes each and appends it as text in
// file order. DumpDatabase drives this: AddRecord takes the whole records and AddPartial the bytes
// left at the end. Both add to one DumpText, whose lines hold the output and whose defects hold
// the complaints, so that a caller can show the two apart. Unsound records do not stop the dump.
constexpr std::size_t kNameColumn = 17;

std::string LeftAligned(const std::string& text, std::size_t width) {
  // The min keeps the unsigned subtraction from wrapping when text is longer than width: such text
  // comes out whole, with no blanks, and pushes the later columns right. "Name" in 17 gets 13
  // blanks.
  return text + std::string(width - std::min(width, text.size()), ' ');
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

std::string RecordNumber(std::size_t number) {
  return common::PaddedInt(static_cast<std::int32_t>(number), 5);
}

// The widths must match those in TableRow, column by column, as nothing else ties the two
// together. They add up to 130 characters, the two blanks before the name included.
std::string Heading() {
  return RightAligned("No", 5) + "  " + LeftAligned("Name", kNameColumn) +
         RightAligned("Epoch", 16) + RightAligned("Incl", 9) + RightAligned("RAAN", 9) +
         RightAligned("Ecc", 10) + RightAligned("ArgP", 9) + RightAligned("MeanAn", 9) +
         RightAligned("MeanMotion", 12) + RightAligned("Decay", 12) + RightAligned("Rev", 7) +
         RightAligned("Catalog", 8) + RightAligned("Set", 5);
}

std::string TableRow(std::size_t number, const SatRecord& r) {
  std::string name = r.name.empty() ? "(no name)" : r.name;
  return RecordNumber(number) + "  " + LeftAligned(name, kNameColumn) +
         common::FixedReal(satdb::EpochValue(r), 16, 8) + common::FixedReal(r.inclination, 9, 4) +
         common::FixedReal(r.raan, 9, 4) + common::FixedReal(r.eccentricity, 10, 7) +
         common::FixedReal(r.argPerigee, 9, 4) + common::FixedReal(r.meanAnomaly, 9, 4) +
         common::FixedReal(r.meanMotion, 12, 8) + common::FixedReal(r.decayRate, 12, 8) +
         common::PaddedInt(r.epochRev, 7) + common::PaddedInt(r.catalogNumber, 8) +
         common::PaddedInt(r.elementSet, 5);
}

void AddRecord(DumpText& text, std::size_t number, const SatRecord& r, DumpFormat format,
               bool commented) {
  // Noted before the format is looked at, so each format reports it, even those that then leave
  // the record out.
  if (r.name.empty()) {
    text.defects.push_back("record " + std::to_string(number) +
                           " has no name: KEPSRV's searches end there");
  }
  if (format == DumpFormat::table) {
    text.lines.push_back(TableRow(number, r));
    return;
  }
  // Without a name there is no element set to write, yet the records after this one are still
  // dumped.
  if (r.name.empty()) return;
  std::vector<std::string> lines = format == DumpFormat::tle
                                       ? formats::NasaTleLines(r)
                                       : formats::AmsatReportLines(r, commented);
  text.lines.insert(text.lines.end(), lines.begin(), lines.end());
  if (format == DumpFormat::amsat) text.lines.push_back("");
}

// The bytes are not decoded, as they do not fill a record; the table shows a line in their place
// and the element formats show nothing.
void AddPartial(DumpText& text, std::size_t number, std::size_t size, DumpFormat format) {
  std::string what = "a partial record of " + std::to_string(size) + " bytes";
  text.defects.push_back("record " + std::to_string(number) + " is " + what);
  if (format == DumpFormat::table) text.lines.push_back(RecordNumber(number) + "  (" + what + ")");
}

}  // namespace

DumpText DumpDatabase(const std::vector<std::uint8_t>& bytes, const satdb::RecordLayout& layout,
                      DumpFormat format, bool commented) {
  DumpText text;
  if (format == DumpFormat::table) text.lines.push_back(Heading());
  // Integer division leaves a partial record out of the loop: 300 bytes of 138-byte records give 2
  // whole ones, and the 24 bytes left are reported as record 3.
  std::size_t whole = bytes.size() / layout.recordSize;
  for (std::size_t k = 0; k < whole; ++k) {
    SatRecord record;
    // A false result is no reason to skip the record: it is still shown, with the cut value. If it
    // also lacks a name, it adds a second defect.
    if (!satdb::DecodeRecord(layout, bytes.data() + k * layout.recordSize, record)) {
      text.defects.push_back("record " + std::to_string(k + 1) +
                             ": a 64-bit integer does not fit 32 bits; its low 32 bits are shown");
    }
    AddRecord(text, k + 1, record, format, commented);
  }
  std::size_t rest = bytes.size() % layout.recordSize;
  if (rest != 0) AddPartial(text, whole + 1, rest, format);
  return text;
}

}  // namespace satdat
