// SPDX-License-Identifier: GPL-2.0-or-later
// The database as read at the start of a run: its records, and the searches by name and number.
#include "satdb/sat_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <utility>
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
  satdb::Database Open(const std::string& bytes) {
    WriteFile("SATEL.DAT", bytes);
    satdb::Database database;
    EXPECT_TRUE(satdb::LoadDatabase("satel.dat", database));
    return database;
  }
};

// The catalog numbers of the records that a search for text finds, in order.
std::vector<std::int32_t> AllByName(const satdb::Database& db, const std::string& text) {
  std::vector<std::int32_t> found;
  for (std::size_t index : satdb::FindByName(db, text)) {
    found.push_back(satdb::RecordAt(db, index).catalogNumber);
  }
  return found;
}

std::vector<std::string> AllByCatalog(const satdb::Database& db, const std::string& text) {
  std::vector<std::string> found;
  for (std::size_t index : satdb::FindByCatalog(db, text)) {
    found.push_back(satdb::RecordAt(db, index).name);
  }
  return found;
}

// Every whole record, in file order, as the list reads them.
std::vector<satdb::SatRecord> Listed(const satdb::Database& db) {
  std::vector<satdb::SatRecord> records;
  for (std::size_t i = 0; i < satdb::RecordCount(db); ++i)
    records.push_back(satdb::RecordAt(db, i));
  return records;
}

TEST_F(SatDatabaseTest, NameSearchesFindEveryMatchInOrder) {
  satdb::Database db =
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
  satdb::Database db =
      Open(Stored("A", 12345) + Stored("ZERO", 0) + Stored("B", 12345) + Stored("NEG", -1));
  EXPECT_EQ(AllByCatalog(db, "$3039"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(AllByCatalog(db, "0"), std::vector<std::string>{"ZERO"});
  EXPECT_EQ(AllByCatalog(db, "$FFFFFFFF"), std::vector<std::string>{"NEG"});
  EXPECT_TRUE(AllByCatalog(db, "12345 ").empty());  // not a number
}

// The searches end at the first record with an empty name; the list takes every record.
TEST_F(SatDatabaseTest, ARecordWithAnEmptyNameEndsEverySearch) {
  satdb::Database db = Open(Stored("A", 1) + Stored("  ", 2) + Stored("A", 1));
  EXPECT_EQ(AllByName(db, "A"), std::vector<std::int32_t>{1});
  EXPECT_TRUE(AllByCatalog(db, "2").empty());
  EXPECT_EQ(satdb::SearchableCount(db), 1u);
  ASSERT_EQ(Listed(db).size(), 3u);
  EXPECT_EQ(Listed(db)[1].name, "");
}

TEST_F(SatDatabaseTest, EmptyAndPartialFiles) {
  satdb::Database empty = Open("");
  EXPECT_EQ(satdb::RecordCount(empty), 0u);
  EXPECT_TRUE(AllByName(empty, "A").empty());
  EXPECT_TRUE(AllByName(satdb::Database{}, "A").empty());
  satdb::Database partial = Open(Stored("A", 1) + Stored("B", 2).substr(0, 100));
  ASSERT_EQ(satdb::RecordCount(partial), 1u);  // a trailing partial record is no record
  EXPECT_EQ(satdb::RecordAt(partial, 0).name, "A");
  EXPECT_TRUE(AllByName(partial, "B").empty());
  EXPECT_TRUE(AllByCatalog(partial, "2").empty());
}

TEST_F(SatDatabaseTest, MissingOrFolderDatabaseDoesNotOpen) {
  satdb::Database db;
  EXPECT_FALSE(satdb::LoadDatabase("missing.dat", db));
  EXPECT_FALSE(satdb::LoadDatabase(".", db));
  EXPECT_FALSE(satdb::LoadDatabase("", db));
}

// FBB's updater may cut or rewrite the file during a run: the run answers from the records
// it read at its start, every one of them whole.
TEST_F(SatDatabaseTest, AFileCutDuringTheRunChangesNothingOfIt) {
  constexpr std::int32_t kCount = 3000;
  std::string bytes;
  for (std::int32_t i = 0; i < kCount; ++i) bytes += Stored("SAT " + std::to_string(i), i);
  satdb::Database db = Open(bytes);
  ASSERT_EQ(::truncate("SATEL.DAT", 1000 * satdb::kRecordSize), 0);
  WriteFile("SATEL.DAT", Stored("OTHER", 1));
  EXPECT_EQ(AllByName(db, "SAT 2999"), std::vector<std::int32_t>{2999});
  EXPECT_EQ(AllByCatalog(db, "2500"), std::vector<std::string>{"SAT 2500"});
  EXPECT_TRUE(AllByName(db, "OTHER").empty());
  std::vector<satdb::SatRecord> listed = Listed(db);
  ASSERT_EQ(listed.size(), static_cast<std::size_t>(kCount));
  for (std::int32_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(listed[static_cast<std::size_t>(i)].name, "SAT " + std::to_string(i));
    ASSERT_EQ(listed[static_cast<std::size_t>(i)].catalogNumber, i);
  }
}

// A file of count records in the layout, named "SAT " and the record's number modulo names,
// numbered 10000 and its number modulo numbers, with an empty name at end: the real
// database's first record in every other field.
std::string ManyRecords(const satdb::RecordLayout& layout, int count, int end, int names,
                        int numbers) {
  const std::string real =
      testing_support::ReadFile(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT");
  satdb::StoredRecord first;
  std::copy_n(real.begin(), first.size(), first.begin());
  satdb::SatRecord r = satdb::DecodeSatRecord(first);
  const bool wide = &layout == &satdb::kLinux64Layout;
  if (wide) r.epochYear = satdb::LoadU16(first.data() + 18);  // as stored: 17
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    r.name = i == end ? "" : "SAT " + std::to_string(i % names);
    r.catalogNumber = 10000 + i % numbers;
    r.epochRev = i;
    if (wide) {
      bytes += testing_support::WideRecord(r);
    } else {
      satdb::StoredRecord stored = satdb::EncodeSatRecord(r);
      bytes.append(reinterpret_cast<const char*>(stored.data()), stored.size());
    }
  }
  return bytes;
}

satdb::Database OfBytes(const std::string& bytes, const satdb::Demand& demand = {}) {
  return satdb::DatabaseOfBytes(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size()),
      demand);
}

// What a search finds, by its records' numbers in the file (each record's epochRev).
std::vector<std::int32_t> Found(const satdb::Database& db, bool byName, const std::string& text) {
  std::vector<std::int32_t> found;
  for (std::size_t index : byName ? satdb::FindByName(db, text) : satdb::FindByCatalog(db, text)) {
    found.push_back(satdb::RecordAt(db, index).epochRev);
  }
  return found;
}

// A large file is read a piece at a time, its records looked at as each piece comes: every
// search finds what it finds in the same bytes taken whole, in both layouts, the records that
// straddle two pieces among them, with the searchable records ending pieces after the first.
TEST_F(SatDatabaseTest, AFileReadInPiecesAnswersAsItsBytesTakenWhole) {
  constexpr int kCount = 6001, kEnd = 5000, kNames = 1500, kNumbers = 2000;
  for (const satdb::RecordLayout* layout : {&satdb::kDosLayout, &satdb::kLinux64Layout}) {
    const std::string bytes = ManyRecords(*layout, kCount, kEnd, kNames, kNumbers);
    const satdb::Database read = Open(bytes);
    const satdb::Database whole = OfBytes(bytes);
    ASSERT_EQ(&satdb::LayoutOf(read), layout);
    EXPECT_EQ(satdb::RecordCount(read), static_cast<std::size_t>(kCount));
    EXPECT_EQ(satdb::SearchableCount(read), static_cast<std::size_t>(kEnd));
    EXPECT_EQ(AllByName(read, "sat 7"), (std::vector<std::int32_t>{10007, 11507, 11007, 10507}));
    for (int i = 0; i < kNames; ++i) {
      const std::string name = "SAT " + std::to_string(i);
      ASSERT_EQ(AllByName(read, name), AllByName(whole, name)) << layout->name << " " << name;
    }
    for (int i = 0; i < kNumbers; ++i) {
      const std::string number = std::to_string(10000 + i);
      ASSERT_EQ(AllByCatalog(read, number), AllByCatalog(whole, number)) << number;
    }
  }
}

// Read for a demand of searches, a file keeps only the searchable records they find, and each
// of them finds the records it finds in the whole file, in the same order: names in any
// case, numbers in any spelling, names and numbers that find the same record, and searches
// that find nothing (one longer than any stored name) or only records past the searchable
// end.
TEST_F(SatDatabaseTest, AFileReadForADemandKeepsWhatItsSearchesFind) {
  constexpr int kCount = 6001, kEnd = 5000, kNames = 1500, kNumbers = 2000;
  const std::vector<std::string> names = {"sat 7", "SAT 1499", "Sat 7",
                                          "NOPE",  "",         std::string(70, 'S')};
  const std::vector<std::string> numbers = {"10007", "$2710", "+11999", "x", "15500"};
  satdb::Demand demand = satdb::DemandOfSearches();
  for (const std::string& name : names) satdb::WantName(demand, name);
  for (const std::string& number : numbers) satdb::WantCatalog(demand, number);
  for (const satdb::RecordLayout* layout : {&satdb::kDosLayout, &satdb::kLinux64Layout}) {
    const std::string bytes = ManyRecords(*layout, kCount, kEnd, kNames, kNumbers);
    WriteFile("SATEL.DAT", bytes);
    satdb::Database kept;
    ASSERT_TRUE(satdb::LoadDatabase("SATEL.DAT", kept, demand));
    const satdb::Database whole = OfBytes(bytes);
    const satdb::Database keptOfBytes = OfBytes(bytes, demand);
    EXPECT_EQ(&satdb::LayoutOf(kept), layout);
    // SAT 7 and SAT 1499: 4 and 3 records; 10007: 3, the 2 of them that SAT 7 has not;
    // 10000 ($2710): 3; 11999: 2; 15500: none before the end.
    EXPECT_EQ(satdb::RecordCount(kept), 14u);
    EXPECT_EQ(satdb::SearchableCount(kept), satdb::RecordCount(kept));
    for (const satdb::Database* db : {&std::as_const(kept), &keptOfBytes}) {
      for (const std::string& name : names) {
        EXPECT_EQ(Found(*db, true, name), Found(whole, true, name)) << layout->name << name;
      }
      for (const std::string& number : numbers) {
        EXPECT_EQ(Found(*db, false, number), Found(whole, false, number)) << number;
      }
    }
    EXPECT_EQ(Found(kept, true, "SAT 7"), (std::vector<std::int32_t>{7, 1507, 3007, 4507}));
    EXPECT_EQ(Found(kept, false, "10007"), (std::vector<std::int32_t>{7, 2007, 4007}));
  }
  satdb::Database none;
  EXPECT_FALSE(satdb::LoadDatabase("missing.dat", none, demand));
  EXPECT_FALSE(satdb::LoadDatabase(".", none, demand));
  WriteFile("EMPTY.DAT", "");
  ASSERT_TRUE(satdb::LoadDatabase("EMPTY.DAT", none, demand));
  EXPECT_EQ(satdb::RecordCount(none), 0u);
  EXPECT_TRUE(Found(none, true, "SAT 7").empty());
}

}  // namespace

namespace {

// The database that FBB's own updater made from 150 public two-line sets of January 2018.
TEST(RealDatabase, EverySatelliteIsFoundByNameAndByCatalogNumber) {
  satdb::Database db;
  ASSERT_TRUE(satdb::LoadDatabase(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT", db));
  ASSERT_EQ(satdb::SearchableCount(db), 150u);
  std::vector<satdb::SatRecord> records = Listed(db);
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

// The same data in the 150-byte layout of the BBS's 64-bit Linux updater: its searches, its
// list and every field give what the 138-byte file gives.
// The records of a 138-byte file in the 150-byte layout, each year as it is stored.
std::string WideOf(const std::string& narrow) {
  std::string wide;
  for (std::size_t at = 0; at < narrow.size(); at += satdb::kRecordSize) {
    satdb::StoredRecord stored;
    std::copy_n(narrow.begin() + static_cast<std::ptrdiff_t>(at), stored.size(), stored.begin());
    satdb::SatRecord r = satdb::DecodeSatRecord(stored);
    r.epochYear = satdb::LoadU16(stored.data() + 18);  // as stored: 17, 18
    wide += testing_support::WideRecord(r);
  }
  return wide;
}

// Read for a demand of every record (the list's), a file keeps every whole record, past the
// searchable end too, as the whole file holds it, in both layouts, and its searches find what
// the whole file's find, a search by number too, though none was asked for.
TEST_F(SatDatabaseTest, ADemandOfEveryRecordKeepsEveryRecordAsTheFileHoldsIt) {
  const std::string path = KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT";
  const std::string narrow = testing_support::ReadFile(path);
  satdb::SatRecord blank;
  blank.catalogNumber = 77;
  const satdb::StoredRecord ended = satdb::EncodeSatRecord(blank);
  const std::string wide = WideOf(narrow);
  std::string wideBig = wide.substr(0, 150);
  satdb::StoreU64(reinterpret_cast<std::uint8_t*>(wideBig.data()) + 134, 0x100000000ull + 25544);
  satdb::Demand demand = satdb::DemandOfSearches();
  demand.allRecords = true;
  satdb::WantName(demand, "ISS (ZARYA)");
  // The ISS is the 81st record: past the end of the first file's searchable records.
  const struct {
    std::string bytes;
    const satdb::RecordLayout* layout;
    std::size_t found;
  } files[] = {
      {narrow.substr(0, 20 * satdb::kRecordSize) +
           std::string(reinterpret_cast<const char*>(ended.data()), ended.size()) +
           narrow.substr(20 * satdb::kRecordSize) + "partial",
       &satdb::kDosLayout, 0},
      {wide + wideBig, &satdb::kLinux64Layout, 1},
  };
  for (const auto& file : files) {
    const satdb::Database whole = OfBytes(file.bytes);
    const satdb::Database kept = OfBytes(file.bytes, demand);
    ASSERT_EQ(&satdb::LayoutOf(kept), file.layout);
    ASSERT_EQ(satdb::RecordCount(kept), satdb::RecordCount(whole));
    EXPECT_EQ(satdb::SearchableCount(kept), satdb::SearchableCount(whole));
    for (std::size_t i = 0; i < satdb::RecordCount(whole); ++i) {
      ASSERT_EQ(0, std::memcmp(satdb::StoredAt(kept, i), satdb::StoredAt(whole, i),
                               file.layout->recordSize))
          << file.layout->name << " " << i;
    }
    EXPECT_EQ(satdb::FindByName(kept, "ISS (ZARYA)").size(), file.found) << file.layout->name;
    // No search by number was asked for: one that comes all the same looks at every record.
    for (const char* number : {"25544", "7530", "1"}) {
      EXPECT_EQ(satdb::FindByCatalog(kept, number), satdb::FindByCatalog(whole, number)) << number;
    }
  }
}

TEST_F(SatDatabaseTest, TheRealDataInTheWideLayoutAnswersAsItDoes) {
  const std::string path = KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT";
  const std::string narrow = testing_support::ReadFile(path), wide = WideOf(narrow);
  WriteFile("WIDE.DAT", wide);
  satdb::Database db138, db150;
  ASSERT_TRUE(satdb::LoadDatabase(path, db138));
  ASSERT_TRUE(satdb::LoadDatabase("WIDE.DAT", db150));
  EXPECT_EQ(&satdb::LayoutOf(db150), &satdb::kLinux64Layout);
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
  satdb::Database db;
  ASSERT_TRUE(satdb::LoadDatabase("SATEL.DAT", db));
  EXPECT_EQ(AllByCatalog(db, "14129"), std::vector<std::string>{"AO-10"});
  EXPECT_EQ(AllByName(db, "ao-10"), std::vector<std::int32_t>{14129});
  std::vector<satdb::SatRecord> listed = Listed(db);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].epochYear, 1918);
}

}  // namespace
