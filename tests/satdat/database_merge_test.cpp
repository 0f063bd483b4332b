// SPDX-License-Identifier: GPL-2.0-or-later
// The new database's records: stored form, newest epoch per catalog number, order, old records.
#include "satdat/database_merge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace satdat {
namespace {

using satdb::StoredRecord;

// Fills only what decides a merge: name, catalog number and epoch. The year is given in full;
// StoreSet makes it two digits. Fields not set here keep the values a new KepsSet has.
formats::KepsSet Set(const std::string& name, std::int32_t catalogNumber, std::uint16_t year,
                     double day) {
  formats::KepsSet set;
  set.record.name = name;
  set.record.catalogNumber = catalogNumber;
  set.record.epochYear = year;
  set.record.epochDay = day;
  return set;
}

// Reads through the stored bytes, so the tests check what would be written to the database and not
// the sets they passed in.
std::int32_t Catalog(const StoredRecord& bytes) {
  return satdb::DecodeSatRecord(bytes).catalogNumber;
}
double Day(const StoredRecord& bytes) { return satdb::DecodeSatRecord(bytes).epochDay; }

// The name has 20 characters and loses "28)". The year keeps its last two digits: 2018 is stored
// as 18 and 1999 as 99.
TEST(DatabaseMerge, StoresASetAsTheUpdaterDoes) {
  StoredRecord bytes = StoreSet(Set("GPS BIIR-5  (PRN 28)", 26407, 2018, 20.5));
  // name 0-16: the first 17 bytes, the blank before the cut kept
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "GPS BIIR-5  (PRN ");
  EXPECT_EQ(bytes[17], 0);   // reserved
  EXPECT_EQ(bytes[18], 18);  // year, two digits
  EXPECT_EQ(bytes[19], 0);
  // Bytes that must come out as zero. Records are compared byte for byte further down, so a stray
  // value here would count as a difference.
  for (std::size_t at : {28u, 76u, 104u, 110u, 125u, 134u, 137u}) EXPECT_EQ(bytes[at], 0) << at;
  bytes = StoreSet(Set("Falconsat-3", 30776, 1999, 1.0));
  // The length 12 is needed on the right: without it the string would end before the zero byte,
  // which is part of what is checked.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 12), std::string("Falconsat-3\0", 12));
  EXPECT_EQ(bytes[18], 99);
  EXPECT_EQ(StoredName(bytes), "Falconsat-3");
}

// Stored years are 99, 1 and 0 for 1999, 2001 and 2000, so comparing the stored bytes would
// wrongly favour 1999. Day 5.0 of 2001 wins although its day number is the smallest of the three.
TEST(DatabaseMerge, KeepsTheNewestEpochOfEachCatalogNumber) {
  std::vector<formats::KepsSet> sets = {
      Set("AO-10", 14129, 1999, 300.0),
      Set("AO-10", 14129, 2001, 5.0),    // newer: the 2000s follow 1999
      Set("AO-10", 14129, 2000, 366.5),  // older than the one before
      Set("JPSS-1", 43013, 2018, 20.5),
      Set("JPSS-1", 43013, 2018, 20.5),  // a tie: the later one
  };
  // The two JPSS-1 sets are otherwise equal; this mark shows which of them survived the tie.
  sets[4].record.epochRev = 7;
  std::vector<StoredRecord> records = MergeRecords({}, sets);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Catalog(records[0]), 14129);
  EXPECT_EQ(Day(records[0]), 5.0);
  EXPECT_EQ(records[0][18], 1);
  EXPECT_EQ(satdb::DecodeSatRecord(records[1]).epochRev, 7);
}

// Byte order puts capitals before small letters, so "FLOCK" precedes "Falconsat", and '1' before
// '8', so "SL-14" precedes "SL-8". A name that begins another comes first: AO-7, then AO-71. Equal
// names go by number, 5730 before 20775, though the input has them the other way round.
TEST(DatabaseMerge, SortsByStoredNameInByteOrderThenCatalogNumber) {
  std::vector<formats::KepsSet> sets = {
      Set("SL-8 R/B", 20775, 2018, 1),    Set("Falconsat-3", 30776, 2018, 1),
      Set("FLOCK 2E'-6", 41568, 2018, 1), Set("SL-8 R/B", 5730, 2018, 1),
      Set("AO-7", 7530, 2018, 1),         Set("AO-71", 37854, 2018, 1),
      Set("SL-14 R/B", 11267, 2018, 1),
  };
  std::vector<StoredRecord> records = MergeRecords({}, sets);
  const char* names[] = {"AO-7",      "AO-71",    "FLOCK 2E'-6", "Falconsat-3",
                         "SL-14 R/B", "SL-8 R/B", "SL-8 R/B"};
  ASSERT_EQ(records.size(), std::size(names));
  for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(StoredName(records[i]), names[i]);
  EXPECT_EQ(Catalog(records[5]), 5730);
  EXPECT_EQ(Catalog(records[6]), 20775);
}

TEST(DatabaseMerge, KeepsOldRecordsByteForByteUnlessASetIsNewer) {
  StoredRecord updaterRecord = StoreSet(Set("ZDPS 2B", 40902, 2018, 21.0));
  updaterRecord[120] = 5;     // the updater's step
  updaterRecord[122] = 0x1a;  // and last update, which the merge keeps
  StoredRecord newer = StoreSet(Set("AO-85", 40967, 2018, 18.0));
  StoredRecord older = StoreSet(Set("AO-7", 7530, 2018, 25.0));
  // Low byte first: 0x07E2 is 7 * 256 + 226 = 2018. The merge must see the same year here as in
  // the new set, or day 25.25 would not be compared with 25.0.
  older[18] = 0xE2;  // a four-digit year, 2018
  older[19] = 0x07;
  std::vector<formats::KepsSet> sets = {
      Set("AO-85", 40967, 2018, 17.5),   // older than the database's
      Set("AO-7", 7530, 2018, 25.25),    // newer than the database's
      Set("JPSS-1", 43013, 2018, 20.9),  // new
  };
  // Three old records and three sets give four records, because AO-85 and AO-7 occur on both
  // sides. Comparing whole records shows that the kept ones were copied and not encoded anew,
  // which would lose bytes 120 and 122.
  std::vector<StoredRecord> records = MergeRecords({updaterRecord, newer, older}, sets);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(StoredName(records[0]), "AO-7");
  EXPECT_EQ(Day(records[0]), 25.25);
  EXPECT_EQ(records[1], newer);
  EXPECT_EQ(StoredName(records[2]), "JPSS-1");
  EXPECT_EQ(records[3], updaterRecord);
}

// A stored 5 means 2005. Taken as 1905 it would lose to the 1999 set in the first merge; the
// second merge shows that half a day is enough to replace it.
TEST(DatabaseMerge, ReadsAStoredYearOfTheEarly2000sAsSuch) {
  StoredRecord old = StoreSet(Set("AO-10", 14129, 2005, 10.0));  // stored 5
  EXPECT_EQ(MergeRecords({old}, {Set("AO-10", 14129, 1999, 300.0)})[0], old);
  EXPECT_EQ(Day(MergeRecords({old}, {Set("AO-10", 14129, 2005, 10.5)})[0]), 10.5);
}

}  // namespace
}  // namespace satdat
