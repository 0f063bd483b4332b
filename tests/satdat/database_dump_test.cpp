// SPDX-License-Identifier: GPL-2.0-or-later
// A database shown as a table, NASA sets and AMSAT reports, with unsound records reported.
#include "satdat/database_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/amsat_report.h"
#include "formats/nasa_tle.h"
#include "satdb/sat_record.h"
#include "support/sat7_record.h"

namespace satdat {
namespace {

using Lines = std::vector<std::string>;

// SAT-7 as the BBS's updater stores it: the name in its own case, a two-digit year; here with
// a negative decay rate.
satdb::SatRecord Sat7() {
  satdb::SatRecord r = testing_support::Sat7Record();
  r.name = "Sat-7";
  // Two digits, as stored: together with the day it gives the 94123.45678901 of the table's Epoch
  // column.
  r.epochYear = 94;
  r.decayRate = -0.00000123;
  return r;
}

// Sat-7, a record without a name, and 40 bytes of a third record.
std::vector<std::uint8_t> Database() {
  std::vector<std::uint8_t> bytes;
  satdb::StoredRecord first = satdb::EncodeSatRecord(Sat7());
  satdb::SatRecord unnamed = Sat7();
  // Blanks alone count as no name, so this record must appear as "(no name)" and as a defect.
  unnamed.name = "   ";
  satdb::StoredRecord second = satdb::EncodeSatRecord(unnamed);
  bytes.insert(bytes.end(), first.begin(), first.end());
  bytes.insert(bytes.end(), second.begin(), second.end());
  // The tail is the start of a good record, so only its length makes it unsound.
  bytes.insert(bytes.end(), first.begin(), first.begin() + 40);
  return bytes;
}

// Records are counted from 1. Each format must report the same two defects, in file order, whether
// or not it shows the unsound records in its lines.
const Lines kDefects = {
    "record 2 has no name: KEPSRV's searches end there",
    "record 3 is a partial record of 40 bytes",
};

// The table keeps a row for unsound records, so row numbers match those in the defects. Adjacent
// literals join into one string: the eight literals make a heading and three rows. The name is
// stored as "Sat-7" but shown in upper case.
TEST(DatabaseDump, ShowsEveryRecordAsATableRow) {
  DumpText text = DumpDatabase(Database(), satdb::kDosLayout, DumpFormat::table, true);
  const Lines expected = {
      "   No  Name                        Epoch     Incl     RAAN       Ecc     ArgP   MeanAn"
      "  MeanMotion       Decay    Rev Catalog  Set",
      "    1  SAT-7              94123.45678901  98.7654 210.1234 0.0012345  45.6789 314.1593"
      " 14.29876543 -0.00000123  23456   14129  512",
      "    2  (no name)          94123.45678901  98.7654 210.1234 0.0012345  45.6789 314.1593"
      " 14.29876543 -0.00000123  23456   14129  512",
      "    3  (a partial record of 40 bytes)",
  };
  EXPECT_EQ(text.lines, expected);
  EXPECT_EQ(text.defects, kDefects);
}

// Unlike the table, these formats write nothing for the unnamed and the partial record; those two
// show up only in the defects.
TEST(DatabaseDump, WritesTheElementFormatsAsKepsrvAnswers) {
  // The expected text is made from a record that went through the stored form, as the dumped one
  // did, so whatever storing changes in a value is the same on both sides.
  satdb::SatRecord read = satdb::DecodeSatRecord(satdb::EncodeSatRecord(Sat7()));
  DumpText tle = DumpDatabase(Database(), satdb::kDosLayout, DumpFormat::tle, true);
  EXPECT_EQ(tle.lines, formats::NasaTleLines(read));
  EXPECT_EQ(tle.defects, kDefects);
  for (bool commented : {true, false}) {
    DumpText amsat = DumpDatabase(Database(), satdb::kDosLayout, DumpFormat::amsat, commented);
    Lines expected = formats::AmsatReportLines(read, commented);
    // The AMSAT dump closes the report with an empty line, which AmsatReportLines does not supply;
    // the two-line dump above adds none.
    expected.push_back("");
    EXPECT_EQ(amsat.lines, expected);
    EXPECT_EQ(amsat.defects, kDefects);
  }
}

// With no bytes there is neither a record nor a partial one, so nothing is reported. The table
// still has its heading, one line, while the two-line format gives no line at all.
TEST(DatabaseDump, ShowsAnEmptyDatabaseAsItsHeadingAlone) {
  EXPECT_EQ(DumpDatabase({}, satdb::kDosLayout, DumpFormat::table, true).lines.size(), 1u);
  EXPECT_TRUE(DumpDatabase({}, satdb::kDosLayout, DumpFormat::tle, true).lines.empty());
  EXPECT_TRUE(DumpDatabase({}, satdb::kDosLayout, DumpFormat::amsat, true).defects.empty());
}

}  // namespace
}  // namespace satdat
