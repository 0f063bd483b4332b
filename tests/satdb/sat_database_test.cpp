// SPDX-License-Identifier: GPL-2.0-or-later
// The database read in order and searched by name and number, as a plain scan would find.
#include "satdb/sat_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/wide_record.h"

namespace {

using testing_support::WriteFile;

std::string Stored(const std::string& name, std::int32_t catalog) {
  satdb::SatRecord r;
  r.name = name;
  r.epochYear = 94;
  r.catalogNumber = catalog;
  satdb::StoredRecord bytes = satdb::EncodeSatRecord(r);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class SatDatabaseTest : public testing_support::ScratchTest {
 protected:
  satdb::SatDatabase Open(const std::string& bytes) {
    WriteFile("SATEL.DAT", bytes);
    satdb::SatDatabase database;
    EXPECT_TRUE(satdb::OpenDatabase(database, "satel.dat"));
    return database;
  }
};

// Every catalog number that a whole search for text finds, in order.
std::vector<std::int32_t> AllByName(satdb::SatDatabase& db, const std::string& text) {
  std::vector<std::int32_t> found;
  satdb::SatRecord record;
  satdb::RewindDatabase(db);
  for (satdb::FindByName(db, text, record); !record.name.empty();
       satdb::FindByName(db, text, record)) {
    found.push_back(record.catalogNumber);
  }
  return found;
}

std::vector<std::string> AllByCatalog(satdb::SatDatabase& db, const std::string& text) {
  std::vector<std::string> found;
  satdb::SatRecord record;
  satdb::RewindDatabase(db);
  for (satdb::FindByCatalog(db, text, record); !record.name.empty();
       satdb::FindByCatalog(db, text, record)) {
    found.push_back(record.name);
  }
  return found;
}

TEST_F(SatDatabaseTest, NameSearchesFindEveryMatchInOrder) {
  satdb::SatDatabase db =
      Open(Stored("ao-10", 14129) + Stored("TWIN", 1) + Stored("X", 2) + Stored("twin", 3) +
           Stored("\x81"
                  "ber",
                  4));
  EXPECT_EQ(AllByName(db, "ao-10"), std::vector<std::int32_t>{14129});
  EXPECT_EQ(AllByName(db, "Twin"), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(AllByName(db,
                      "\x81"
                      "BER"),
            std::vector<std::int32_t>{4});
  EXPECT_TRUE(AllByName(db, "AO-10 ").empty());
  EXPECT_TRUE(AllByName(db, "AO").empty());
  EXPECT_TRUE(AllByName(db, "").empty());
  EXPECT_TRUE(satdb::DatabaseAtEnd(db));
}

TEST_F(SatDatabaseTest, CatalogNumberGrammar) {
  struct {
    const char* text;
    bool parses;
    std::int32_t number;
  } cases[] = {
      {"12345", true, 12345},
      {" 12345", true, 12345},
      {"+12345", true, 12345},
      {"$3039", true, 12345},
      {"$3a39", true, 0x3a39},
      {"-5", true, -5},
      {"-$10", true, -16},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", false, 0},
      {"2147483648", false, 0},
      {"$7FFFFFFF", true, 2147483647},
      {"$80000000", true, INT32_MIN},
      {"$FFFFFFFF", true, -1},
      {"$100000000", false, 0},
      {"$", false, 0},
      {"+", false, 0},
      {"", false, 0},
      {"12345 ", false, 0},
      {"12345x", false, 0},
      {"1 2", false, 0},
      {"--1", false, 0},
      {"$ff", true, 255},
      {"000000000000000000000000000042", true, 42},
      {"123456789012345678901234567890", false, 0},
      {"\t1", false, 0},
      {"$3g39", false, 0},
  };
  for (const auto& c : cases) {
    std::int32_t number = 0;
    EXPECT_EQ(satdb::ParseCatalogNumber(c.text, number), c.parses) << c.text;
    if (c.parses) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST_F(SatDatabaseTest, CatalogSearches) {
  satdb::SatDatabase db =
      Open(Stored("A", 12345) + Stored("ZERO", 0) + Stored("B", 12345) + Stored("NEG", -1));
  EXPECT_EQ(AllByCatalog(db, "$3039"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(AllByCatalog(db, "0"), std::vector<std::string>{"ZERO"});
  EXPECT_EQ(AllByCatalog(db, "$FFFFFFFF"), std::vector<std::string>{"NEG"});
  // A text that is not a number reads nothing: the position stays.
  satdb::SatRecord record;
  satdb::RewindDatabase(db);
  satdb::ReadSatRecord(db, record);
  satdb::FindByCatalog(db, "12345 ", record);
  EXPECT_EQ(record.name, "");
  EXPECT_EQ(db.position, satdb::kRecordSize);
}

TEST_F(SatDatabaseTest, ARecordWithAnEmptyNameEndsEverySearch) {
  satdb::SatDatabase db = Open(Stored("A", 1) + Stored("  ", 2) + Stored("A", 1));
  EXPECT_EQ(AllByName(db, "A"), std::vector<std::int32_t>{1});
  EXPECT_EQ(db.position, 2 * satdb::kRecordSize);
  EXPECT_TRUE(AllByCatalog(db, "2").empty());
  // Read on past it without a rewind: the search goes on after the empty record.
  satdb::SatRecord record;
  satdb::FindByName(db, "A", record);
  EXPECT_EQ(record.name, "A");
  EXPECT_TRUE(satdb::DatabaseAtEnd(db));
}

TEST_F(SatDatabaseTest, EmptyAndPartialFiles) {
  satdb::SatDatabase empty = Open("");
  EXPECT_TRUE(satdb::DatabaseAtEnd(empty));
  EXPECT_TRUE(AllByName(empty, "A").empty());
  satdb::SatDatabase partial = Open(Stored("A", 1) + Stored("B", 2).substr(0, 100));
  satdb::SatRecord record;
  satdb::ReadSatRecord(partial, record);
  EXPECT_EQ(record.name, "A");
  EXPECT_FALSE(satdb::DatabaseAtEnd(partial));  // the partial record is not the end
  satdb::ReadSatRecord(partial, record);
  EXPECT_EQ(record.name, "");
  EXPECT_EQ(record.catalogNumber, 1);  // a failed read touches nothing but the name
  EXPECT_TRUE(satdb::DatabaseAtEnd(partial));
  EXPECT_TRUE(AllByName(partial, "B").empty());
  EXPECT_TRUE(AllByCatalog(partial, "2").empty());
}

TEST_F(SatDatabaseTest, MissingOrFolderDatabaseDoesNotOpen) {
  satdb::SatDatabase db;
  EXPECT_FALSE(satdb::OpenDatabase(db, "missing.dat"));
  EXPECT_FALSE(satdb::OpenDatabase(db, "."));
  EXPECT_FALSE(satdb::OpenDatabase(db, ""));
}

// FBB's updater may cut the file while a run has it mapped: what was cut away reads as empty
// records or as the end, never as a bus error, and every record still read is whole and right.
TEST_F(SatDatabaseTest, AFileCutDuringTheRunEndsWhereItWasFoundGone) {
  constexpr std::int32_t kCount = 3000;  // 414,000 bytes, about 100 pages
  constexpr std::int32_t kKept = 1000;
  std::string bytes;
  for (std::int32_t i = 0; i < kCount; ++i) bytes += Stored("SAT " + std::to_string(i), i);
  satdb::SatDatabase db = Open(bytes);
  EXPECT_EQ(AllByName(db, "SAT 2999"), std::vector<std::int32_t>{2999});  // indexes built
  EXPECT_EQ(AllByCatalog(db, "2998"), std::vector<std::string>{"SAT 2998"});
  ASSERT_EQ(::truncate("SATEL.DAT", kKept * satdb::kRecordSize), 0);

  EXPECT_TRUE(AllByName(db, "SAT 2999").empty());
  EXPECT_TRUE(AllByCatalog(db, "2500").empty());
  EXPECT_EQ(AllByName(db, "SAT 10"), std::vector<std::int32_t>{10});
  EXPECT_LT(satdb::DatabaseSize(db), bytes.size());
  satdb::RewindDatabase(db);
  std::int32_t read = 0;
  for (satdb::SatRecord r; satdb::ReadSatRecord(db, r), !r.name.empty(); ++read) {
    ASSERT_EQ(r.name, "SAT " + std::to_string(read));
    ASSERT_EQ(r.catalogNumber, read);
  }
  EXPECT_GE(read, kKept);
  EXPECT_LT(read, kCount);
  while (!satdb::DatabaseAtEnd(db)) {  // the rest of the cut page and then the end
    satdb::SatRecord r;
    satdb::ReadSatRecord(db, r);
    ASSERT_EQ(r.name, "");
  }
  EXPECT_LE(satdb::DatabaseSize(db), (kKept + 30) * satdb::kRecordSize);
  satdb::CloseDatabase(db);
}

// The plain scan that the searches must agree with: read on from the position to a match or
// to a record with an empty name.
void ScanByName(satdb::SatDatabase& db, const std::string& target, satdb::SatRecord& record) {
  do {
    satdb::ReadSatRecord(db, record);
  } while (!record.name.empty() && record.name != target);
}

void ScanByCatalog(satdb::SatDatabase& db, std::int32_t number, satdb::SatRecord& record) {
  do {
    satdb::ReadSatRecord(db, record);
  } while (!record.name.empty() && record.catalogNumber != number);
}

TEST_F(SatDatabaseTest, SearchesAgreeWithAPlainScanFromAnyPosition) {
  std::mt19937 random(7);
  const char* names[] = {"A", "b", "C", " "};
  std::string bytes;
  for (int i = 0; i < 60; ++i) bytes += Stored(names[random() % 4], static_cast<int>(random() % 5));
  bytes += "partial";
  satdb::SatDatabase indexed = Open(bytes);
  satdb::SatDatabase scanned = Open(bytes);
  for (std::size_t start = 0; start <= 61; ++start) {
    for (const char* target : {"A", "B", "C", "D"}) {
      indexed.position = scanned.position = std::min(start * satdb::kRecordSize, bytes.size());
      for (int call = 0; call < 4; ++call) {
        satdb::SatRecord a, b;
        satdb::FindByName(indexed, target, a);
        ScanByName(scanned, target, b);
        ASSERT_EQ(a.name, b.name) << start << target << call;
        if (!a.name.empty()) {
          ASSERT_EQ(a.catalogNumber, b.catalogNumber);
        }
        ASSERT_EQ(indexed.position, scanned.position) << start << target << call;
      }
    }
    for (std::int32_t number = 0; number <= 5; ++number) {
      indexed.position = scanned.position = std::min(start * satdb::kRecordSize, bytes.size());
      for (int call = 0; call < 4; ++call) {
        satdb::SatRecord a, b;
        satdb::FindByCatalog(indexed, std::to_string(number), a);
        ScanByCatalog(scanned, number, b);
        ASSERT_EQ(a.name, b.name) << start << " #" << number << " " << call;
        ASSERT_EQ(indexed.position, scanned.position) << start << " #" << number << " " << call;
      }
    }
  }
}

}  // namespace

namespace {

// The database that FBB's own updater made from 150 public two-line sets of January 2018.
TEST(RealDatabase, EverySatelliteIsFoundByNameAndByCatalogNumber) {
  satdb::SatDatabase db;
  ASSERT_TRUE(satdb::OpenDatabase(db, KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT"));
  ASSERT_EQ(satdb::DatabaseSize(db), 150 * satdb::kRecordSize);
  std::vector<satdb::SatRecord> records;
  for (satdb::SatRecord r; satdb::ReadSatRecord(db, r), !r.name.empty();) records.push_back(r);
  ASSERT_EQ(records.size(), 150u);
  for (const satdb::SatRecord& r : records) {
    EXPECT_TRUE(r.epochYear == 1917 || r.epochYear == 1918) << r.name;  // stored as 17, 18
    std::vector<std::int32_t> byName = AllByName(db, r.name);
    EXPECT_NE(std::find(byName.begin(), byName.end(), r.catalogNumber), byName.end()) << r.name;
    std::vector<std::string> byNumber = AllByCatalog(db, std::to_string(r.catalogNumber));
    EXPECT_NE(std::find(byNumber.begin(), byNumber.end(), r.name), byNumber.end()) << r.name;
  }
}

}  // namespace

namespace {

// Every record read in order up to the list's end.
std::vector<satdb::SatRecord> Listed(satdb::SatDatabase& db) {
  std::vector<satdb::SatRecord> records;
  satdb::RewindDatabase(db);
  while (!satdb::NoWholeRecordLeft(db)) {
    records.emplace_back();
    satdb::ReadSatRecord(db, records.back());
  }
  return records;
}

// The same data in the 150-byte layout of the BBS's 64-bit Linux updater: its searches, its
// list and every field give what the 138-byte file gives.
TEST_F(SatDatabaseTest, TheRealDataInTheWideLayoutAnswersAsItDoes) {
  const std::string path = KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT";
  std::string narrow = testing_support::ReadFile(path), wide;
  for (std::size_t at = 0; at < narrow.size(); at += satdb::kRecordSize) {
    satdb::StoredRecord stored;
    std::copy_n(narrow.begin() + static_cast<std::ptrdiff_t>(at), stored.size(), stored.begin());
    satdb::SatRecord r = satdb::DecodeSatRecord(stored);
    r.epochYear = satdb::LoadU16(stored.data() + 18);  // as stored: 17, 18
    wide += testing_support::WideRecord(r);
  }
  WriteFile("WIDE.DAT", wide);
  satdb::SatDatabase db138, db150;
  ASSERT_TRUE(satdb::OpenDatabase(db138, path));
  ASSERT_TRUE(satdb::OpenDatabase(db150, "WIDE.DAT"));
  EXPECT_EQ(db150.layout, &satdb::kLinux64Layout);
  std::vector<satdb::SatRecord> list138 = Listed(db138), list150 = Listed(db150);
  ASSERT_EQ(list150.size(), list138.size());
  for (std::size_t i = 0; i < list138.size(); ++i) {
    const satdb::SatRecord &a = list138[i], &b = list150[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.epochYear, b.epochYear);
    EXPECT_EQ(std::vector<double>({a.epochDay, a.inclination, a.raan, a.eccentricity, a.argPerigee,
                                   a.meanAnomaly, a.meanMotion, a.decayRate}),
              std::vector<double>({b.epochDay, b.inclination, b.raan, b.eccentricity, b.argPerigee,
                                   b.meanAnomaly, b.meanMotion, b.decayRate}))
        << a.name;
    EXPECT_EQ(std::vector<std::int32_t>({a.epochRev, a.catalogNumber, a.elementSet}),
              std::vector<std::int32_t>({b.epochRev, b.catalogNumber, b.elementSet}));
    EXPECT_EQ(AllByName(db150, a.name), AllByName(db138, a.name));
    std::string number = std::to_string(a.catalogNumber);
    EXPECT_EQ(AllByCatalog(db150, number), AllByCatalog(db138, number));
  }
}

TEST_F(SatDatabaseTest, OneWideRecordIsOneRecord) {
  satdb::SatRecord r;
  r.name = "AO-10";
  r.epochYear = 18;
  r.epochDay = 20.5;
  r.inclination = 26.9;
  r.eccentricity = 0.6;
  r.meanMotion = 2.0584;
  r.catalogNumber = 14129;
  WriteFile("SATEL.DAT", testing_support::WideRecord(r));
  satdb::SatDatabase db;
  ASSERT_TRUE(satdb::OpenDatabase(db, "SATEL.DAT"));
  EXPECT_EQ(AllByCatalog(db, "14129"), std::vector<std::string>{"AO-10"});
  EXPECT_EQ(AllByName(db, "ao-10"), std::vector<std::int32_t>{14129});
  std::vector<satdb::SatRecord> listed = Listed(db);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].epochYear, 1918);
  EXPECT_TRUE(satdb::NoWholeRecordLeft(db));
}

}  // namespace
