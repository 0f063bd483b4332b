// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a satellite database, its first record taken from it and
// written in every form the server writes a record: the commented and the plain AMSAT
// report, the NASA two-line elements and the row of the satellite list.
//
//   input bytes   the whole database; fewer than 138 hold no record
//   104..107      (reserved in the record) the replySize the written answers start from
//   134..137      (reserved in the record) the tally of the list row
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bbs/reply_writer.h"
#include "common/control_bytes.h"
#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "fuzz/harness.h"
#include "satdb/epoch_calendar.h"
#include "satdb/record_layout.h"
#include "satdb/sat_database.h"
#include "satdb/sat_record.h"
#include "server/follow_ups.h"

namespace {

using satdb::SatRecord;

constexpr std::size_t kStartSizeAt = 104;
constexpr std::size_t kTallyAt = 134;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameRecord(const SatRecord& a, const SatRecord& b) {
  return a.name == b.name && a.epochYear == b.epochYear && SameBits(a.epochDay, b.epochDay) &&
         SameBits(a.inclination, b.inclination) && SameBits(a.raan, b.raan) &&
         SameBits(a.eccentricity, b.eccentricity) && SameBits(a.argPerigee, b.argPerigee) &&
         SameBits(a.meanAnomaly, b.meanAnomaly) && SameBits(a.meanMotion, b.meanMotion) &&
         SameBits(a.decayRate, b.decayRate) && a.epochRev == b.epochRev &&
         a.catalogNumber == b.catalogNumber && a.elementSet == b.elementSet;
}

void CheckName(const SatRecord& record) {
  fuzz::Require(record.name.size() <= satdb::kNameBytes, "a name longer than 17 bytes");
  fuzz::Require(static_cast<unsigned char>(record.name.back()) > 32,
                "a name ends in a byte of 32 or less");
  fuzz::Require(record.epochYear >= 1900, "a year below 1900 after the year rule");
}

void CheckAmsat(const SatRecord& record) {
  std::vector<std::string> commented = formats::AmsatReportLines(record, true);
  std::vector<std::string> plain = formats::AmsatReportLines(record, false);
  fuzz::Require(commented.size() == 13 && plain.size() == 13, "an AMSAT report not of 13 lines");
  fuzz::Require(plain[0] == "Satellite: " + record.name, "the AMSAT name line");
  for (std::size_t i = 0; i < plain.size(); ++i) {
    fuzz::Require(commented[i].size() <= 255, "an AMSAT line longer than 255");
    if (i + 1 < plain.size()) {
      fuzz::Require(commented[i].compare(0, plain[i].size(), plain[i]) == 0,
                    "a plain AMSAT line is not the start of the commented one");
    }
  }
}

void CheckNasa(const SatRecord& record) {
  std::vector<std::string> lines = formats::NasaTleLines(record);
  if (record.catalogNumber > formats::kLargestTleCatalog) {
    fuzz::Require(
        lines.size() == 1 && lines[0].compare(0, record.name.size() + 2, record.name + ": ") == 0,
        "the line of a catalog number beyond the two-line format");
    return;
  }
  fuzz::Require(lines.size() == 3 && lines[0] == record.name, "the NASA name line");
  for (std::size_t i = 1; i < 3; ++i) {
    const std::string& line = lines[i];
    fuzz::Require(line.size() <= 255, "a NASA element line longer than 255");
    fuzz::Require(line[0] == static_cast<char>('0' + i) && line[1] == ' ',
                  "a NASA element line without its number");
    std::string before = line.substr(0, line.size() - 1);
    fuzz::Require(line.back() == '0' + formats::TleChecksum(before), "a wrong NASA checksum");
  }
}

// What the element writers add to the reply: the lines made safe for the import file (no
// control byte but the tab and the line ends, no line beginning "/" or longer than a piece
// of the BBS), and their lengths as formatted plus 2 each in replySize, which stops at
// INT32_MAX.
void CheckWritten(const SatRecord& record, std::int32_t startSize) {
  for (int form = 0; form < 3; ++form) {
    bbs::ReplyWriter writer;
    bbs::ReplySize replySize{startSize};
    std::vector<std::string> lines =
        form == 2 ? formats::NasaTleLines(record) : formats::AmsatReportLines(record, form == 0);
    bbs::CountedReply reply{writer, replySize};
    bbs::Answer(reply, lines);
    std::string expected;
    std::int64_t size = startSize;
    for (std::string line : lines) {
      size += static_cast<std::int64_t>(line.size()) + 2;
      expected += bbs::SafeImportLine(line, bbs::LineRole::body) + "\r\n";
    }
    fuzz::Require(writer.message == expected, "the written lines differ from the formatted");
    for (std::size_t at = 0; at < writer.message.size(); ++at) {
      unsigned char c = static_cast<unsigned char>(writer.message[at]);
      bool lineEnd = (c == '\r' && writer.message[at + 1] == '\n') ||
                     (c == '\n' && at > 0 && writer.message[at - 1] == '\r');
      fuzz::Require(lineEnd || !common::IsControlByte(c), "a control byte in the reply");
      fuzz::Require(c != '/' || (at > 0 && writer.message[at - 1] != '\n'),
                    "a reply line beginning with a slash");
    }
    for (std::size_t at = 0, end; at < writer.message.size(); at = end + 2) {
      end = writer.message.find("\r\n", at);
      fuzz::Require(end - at <= bbs::kPieceMax, "a reply line longer than the BBS's pieces");
    }
    fuzz::Require(replySize.value == (size > INT32_MAX ? INT32_MAX : size), "a wrong replySize");
  }
}

// The columns of '    1:     123 05 Jan 1999 12:34:56z NAME' hold whenever the numbers fit,
// the row written straight from the stored record as the import file's line rules leave it.
void CheckListRow(const SatRecord& record, std::uint32_t tally, const satdb::Database& database) {
  fuzz::Require(satdb::FormatEpoch(record).size() == 23, "an epoch text not of 23 characters");
  std::string epoch = satdb::FormatRealEpoch(record);  // the list dates in the real year
  fuzz::Require(epoch.size() == 23, "a real epoch text not of 23 characters");
  std::string row;
  const std::size_t nameLength =
      server::AppendListRow(row, tally, satdb::LayoutOf(database), satdb::StoredAt(database, 0));
  fuzz::Require(nameLength == record.name.size(), "a list row's name of another length");
  fuzz::Require(row.size() >= 2 && row.compare(row.size() - 2, 2, "\r\n") == 0,
                "a list row without its line end");
  row.resize(row.size() - 2);
  fuzz::Require(bbs::SafeImportLine(row, bbs::LineRole::body) == row,
                "a list row that the import file's line rules change");
  const std::string name = common::BlankControlBytes(record.name);
  fuzz::Require(row.size() >= 37 + name.size(), "a list row too short");
  fuzz::Require(row.compare(row.size() - name.size() - 1, std::string::npos, " " + name) == 0,
                "a list row does not end in the name");
  bool fits = tally < 100000 && record.catalogNumber > -1000000 && record.catalogNumber < 10000000;
  if (!fits) return;
  fuzz::Require(row.size() == 37 + name.size(), "a list row of the wrong length");
  fuzz::Require(row.compare(5, 2, ": ") == 0 && row[14] == ' ' && row[36] == ' ',
                "a list row out of its columns");
  fuzz::Require(row.compare(15, 12, epoch, 0, 12) == 0 && row.compare(27, 9, epoch, 14, 9) == 0,
                "a list row without its date and time");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const satdb::Database database =
      satdb::DatabaseOfBytes(std::vector<std::uint8_t>(data, data + size));
  if (size < satdb::kRecordSize) {
    fuzz::Require(satdb::RecordCount(database) == 0, "a partial record read as a record");
    return 0;
  }
  SatRecord record = satdb::RecordAt(database, 0);
  satdb::StoredRecord stored;
  std::memcpy(stored.data(), data, satdb::kRecordSize);
  fuzz::Require(&satdb::LayoutOf(database) != &satdb::kDosLayout ||
                    SameRecord(record, satdb::DecodeSatRecord(stored)),
                "the database's record differs from the record decoder");
  if (record.name.empty()) return 0;
  CheckName(record);
  CheckAmsat(record);
  CheckNasa(record);
  CheckWritten(record, static_cast<std::int32_t>(satdb::LoadU32(data + kStartSizeAt)));
  CheckListRow(record, satdb::LoadU32(data + kTallyAt), database);
  return 0;
}
