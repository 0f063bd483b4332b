// SPDX-License-Identifier: GPL-2.0-or-later
// The two record layouts: their tables, the 150-byte records read as the 138-byte ones and
// whole files converted, the plausibility of a record and the choice of a file's layout.
#include "satdb/record_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "support/sat7_record.h"
#include "support/scratch_dir.h"
#include "support/wide_record.h"

namespace {

using satdb::kDosLayout;
using satdb::kLinux64Layout;
using satdb::SatRecord;
using testing_support::NarrowRecord;
using testing_support::WideExtras;
using testing_support::WideRecord;

// The elements are converted one by one from char to unsigned byte, so a negative char such as
// '\x81' becomes 0x81, and zero bytes inside the string are kept.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The length is passed along because a stored record can hold zero bytes; a string built from the
// pointer alone would stop at the first one.
std::string Narrow(const SatRecord& r) {
  satdb::StoredRecord bytes = satdb::EncodeSatRecord(r);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// SAT-7 as the updater stores it: a two-digit year.
SatRecord Stored7() {
  // Only the year is changed. Decoding turns the stored 94 into 1994, so a record that has been
  // through the decoder no longer equals this one in its year.
  SatRecord r = testing_support::Sat7Record();
  r.epochYear = 94;
  return r;
}

// Here b is the reference: its year and name are what a is held to.
void ExpectSameRecord(const SatRecord& a, const SatRecord& b) {
  EXPECT_EQ(a.name, b.name);
  testing_support::ExpectSameElements(a, b, b.epochYear, a.name);
}

TEST(RecordLayout, EachTableCoversEveryByteOnceInFieldOrder) {
  for (const satdb::RecordLayout* layout : {&kDosLayout, &kLinux64Layout}) {
    // The end of the previous field. Requiring each offset to equal it rules out a gap and an
    // overlap alike, which the total size alone would not show.
    std::size_t next = 0;
    for (std::size_t i = 0; i < satdb::kFieldCount; ++i) {
      const satdb::FieldSpec& entry = layout->fields[i];
      // A field's enum value must be its index in the table, so that a table can be indexed by
      // field.
      EXPECT_EQ(static_cast<std::size_t>(entry.field), i) << layout->name;
      EXPECT_EQ(entry.offset, next) << layout->name << " field " << i;
      next = entry.offset + entry.width;
    }
    // The last field has to end exactly at the record's size, or trailing bytes would belong to no
    // field.
    EXPECT_EQ(next, layout->recordSize) << layout->name;
  }
}

// The fields read straight from the stored bytes read as the decoder reads them, in either
// layout: the catalog number (a wide one's low 32 bits), the year counted from 1900 below it.
TEST(RecordLayout, StoredFieldsReadAsTheDecoderReadsThem) {
  // One two-digit year, then one year on each side of the 1900 limit.
  for (std::uint16_t year : {std::uint16_t{18}, std::uint16_t{1899}, std::uint16_t{2018}}) {
    SatRecord r = Stored7();
    // In 32 bits -5 is 0xFFFFFFFB, so the low half of a wide number has its sign bit set here.
    r.catalogNumber = -5;
    r.epochYear = year;
    const std::string wide = WideRecord(r);
    const satdb::StoredRecord narrow = satdb::EncodeSatRecord(r);
    for (const std::uint8_t* stored :
         {reinterpret_cast<const std::uint8_t*>(wide.data()), narrow.data()}) {
      // The pointer tells which of the two buffers is being read, and so which layout goes with
      // it.
      const satdb::RecordLayout& layout = stored == narrow.data() ? kDosLayout : kLinux64Layout;
      SatRecord full;
      (void)satdb::DecodeRecord(layout, stored, full);
      EXPECT_EQ(std::make_tuple(satdb::StoredEpochYear(layout, stored),
                                satdb::StoredEpochDay(layout, stored),
                                satdb::StoredCatalogNumber(layout, stored)),
                std::make_tuple(full.epochYear, full.epochDay, full.catalogNumber))
          << layout.name << " " << year;
    }
  }
}

TEST(RecordLayout, AWideRecordReadsAsItsNarrowForm) {
  std::string wide = WideRecord(Stored7());
  SatRecord fromWide;
  const auto* stored = reinterpret_cast<const std::uint8_t*>(wide.data());
  EXPECT_TRUE(satdb::DecodeRecord(kLinux64Layout, stored, fromWide));
  // The expected record goes through the encoder and the decoder too, so that both sides have the
  // year as 1994. Compared with Stored7() itself, the year would differ: 1994 against 94.
  ExpectSameRecord(fromWide, satdb::DecodeSatRecord(satdb::EncodeSatRecord(Stored7())));
  EXPECT_EQ(fromWide.epochYear, 1994);
  EXPECT_EQ(satdb::StoredCatalogNumber(kLinux64Layout, stored), 14129);
}

TEST(RecordLayout, A64BitValueBeyond32BitsDoesNotFit) {
  // The three values are the last update, the revolution and the catalog number, and each case
  // pushes a different one out of range. Cut to 32 bits they would pass for ordinary numbers:
  // 0x100000000 becomes 0, -0x80000001 becomes 0x7FFFFFFF. The LL in the last case makes the sum
  // 64 bits wide, as it would overflow an int.
  for (WideExtras extra : {WideExtras{1, 0x100000000LL, 0}, WideExtras{1, 0, -0x80000001LL},
                           WideExtras{0x7FFFFFFF + 1LL, 0, 0}}) {
    std::string wide = WideRecord(Stored7(), extra);
    const auto* at = reinterpret_cast<const std::uint8_t*>(wide.data());
    SatRecord r;
    EXPECT_FALSE(satdb::DecodeRecord(kLinux64Layout, at, r));
    EXPECT_FALSE(satdb::PlausibleRecord(kLinux64Layout, at));
  }
  // Both ends of the 32-bit range still fit: the lowest value as the last update, the highest as
  // the revolution.
  std::string edge = WideRecord(Stored7(), {-0x80000000LL, 0x7FFFFFFF, 0});
  SatRecord r;
  EXPECT_TRUE(
      satdb::DecodeRecord(kLinux64Layout, reinterpret_cast<const std::uint8_t*>(edge.data()), r));
  EXPECT_EQ(r.epochRev, 0x7FFFFFFF);
}

TEST(RecordLayout, PlausibleRecordsHoldWhatElementsCanBe) {
  // The year is judged as stored, not as decoded: 0 to 99 or 1957 to 2056 pass. A stored 100 fails
  // although, counted from 1900, it would be 2000 and inside the second range; a stored 0 passes
  // although it would be 1900. The neighbouring values in the table fix whether each limit is
  // itself allowed: inclination 180 is, eccentricity 1 and day 368 are not.
  const struct {
    const char* what;
    void (*change)(SatRecord&);
    bool plausible;
  } cases[] = {
      {"as it is", [](SatRecord&) {}, true},
      {"year 0", [](SatRecord& r) { r.epochYear = 0; }, true},
      {"year 99", [](SatRecord& r) { r.epochYear = 99; }, true},
      {"year 100", [](SatRecord& r) { r.epochYear = 100; }, false},
      {"year 1956", [](SatRecord& r) { r.epochYear = 1956; }, false},
      {"year 1957", [](SatRecord& r) { r.epochYear = 1957; }, true},
      {"year 2056", [](SatRecord& r) { r.epochYear = 2056; }, true},
      {"year 2057", [](SatRecord& r) { r.epochYear = 2057; }, false},
      {"day 1", [](SatRecord& r) { r.epochDay = 1.0; }, true},
      {"day 0.99", [](SatRecord& r) { r.epochDay = 0.99; }, false},
      {"day 367.9", [](SatRecord& r) { r.epochDay = 367.9; }, true},
      {"day 368", [](SatRecord& r) { r.epochDay = 368.0; }, false},
      {"inclination 0", [](SatRecord& r) { r.inclination = 0.0; }, true},
      {"inclination 180", [](SatRecord& r) { r.inclination = 180.0; }, true},
      {"inclination 180.01", [](SatRecord& r) { r.inclination = 180.01; }, false},
      {"inclination -0.01", [](SatRecord& r) { r.inclination = -0.01; }, false},
      {"eccentricity 0", [](SatRecord& r) { r.eccentricity = 0.0; }, true},
      {"eccentricity 0.9999", [](SatRecord& r) { r.eccentricity = 0.9999; }, true},
      {"eccentricity 1", [](SatRecord& r) { r.eccentricity = 1.0; }, false},
      {"mean motion 0.05", [](SatRecord& r) { r.meanMotion = 0.05; }, true},
      {"mean motion 0.049", [](SatRecord& r) { r.meanMotion = 0.049; }, false},
      {"mean motion 20", [](SatRecord& r) { r.meanMotion = 20.0; }, true},
      {"mean motion 20.01", [](SatRecord& r) { r.meanMotion = 20.01; }, false},
      {"catalog 1", [](SatRecord& r) { r.catalogNumber = 1; }, true},
      {"catalog 0", [](SatRecord& r) { r.catalogNumber = 0; }, false},
      {"catalog 339999", [](SatRecord& r) { r.catalogNumber = 339999; }, true},
      {"catalog 999999999", [](SatRecord& r) { r.catalogNumber = 999999999; }, true},
      {"catalog 1000000000", [](SatRecord& r) { r.catalogNumber = 1000000000; }, false},
      {"inclination NaN", [](SatRecord& r) { r.inclination = std::nan(""); }, false},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so that a refusal comes from the one field changed; the
    // unchanged record is plausible, as the first case shows.
    SatRecord r = Stored7();
    c.change(r);
    std::string narrow = Narrow(r), wide = WideRecord(r);
    // The NaN case holds only if the check asks whether a value lies inside its range. Every
    // ordered comparison with NaN is false, so a test for "too low or too high" would let it
    // through.
    EXPECT_EQ(
        satdb::PlausibleRecord(kDosLayout, reinterpret_cast<const std::uint8_t*>(narrow.data())),
        c.plausible)
        << c.what;
    EXPECT_EQ(
        satdb::PlausibleRecord(kLinux64Layout, reinterpret_cast<const std::uint8_t*>(wide.data())),
        c.plausible)
        << c.what;
  }
}

std::string Repeat(const std::string& record, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += record;
  return out;
}

std::string RandomBytes(std::size_t size) {
  // The fixed seed gives the same bytes on every run, and the standard defines this generator's
  // output exactly, so the case cannot pass on one platform and fail on another.
  std::mt19937 random(11);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(random());
  return out;
}

TEST(RecordLayout, AFileIsReadAs150ByteRecordsOnlyWhenItsFirstRecordsSaySo) {
  SatRecord odd = Stored7();
  // A catalog number of 0 is enough to make a record implausible.
  odd.catalogNumber = 0;
  const std::string wide = WideRecord(Stored7()), narrow = Narrow(Stored7());
  // A file counts as 150-byte records when its size is a multiple of 150 and the records probed,
  // at most the first eight, are plausible; anything else falls back to the 138-byte layout, the
  // empty file included. Size alone cannot decide: 75 records of 138 bytes are 10350 bytes, which
  // is also 69 times 150.
  const struct {
    const char* what;
    std::string bytes;
    const satdb::RecordLayout* layout;
  } cases[] = {
      {"one 150-byte record", wide, &kLinux64Layout},
      {"ten of them", Repeat(wide, 10), &kLinux64Layout},
      {"an odd ninth record is not probed", Repeat(wide, 8) + WideRecord(odd), &kLinux64Layout},
      {"an odd third record", Repeat(wide, 2) + WideRecord(odd) + wide, &kDosLayout},
      {"a catalog number beyond 32 bits", WideRecord(Stored7(), {1, 0, 0x100000000LL}),
       &kDosLayout},
      {"a 150-byte record cut short", wide.substr(0, 149), &kDosLayout},
      {"a 138-byte record and a partial one", narrow + std::string(12, '\0'), &kDosLayout},
      {"138-byte records, 150 bytes a multiple", Repeat(narrow, 75), &kDosLayout},
      {"random bytes", RandomBytes(1500), &kDosLayout},
      {"an empty file", "", &kDosLayout},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(satdb::DetectLayout(Bytes(c.bytes)).name, c.layout->name) << c.what;
  }
  std::string real = testing_support::ReadFile(KEPSRV_SOURCE_DIR "/tests/data/real-2018/SATEL.DAT");
  // 20700 bytes are 150 records of 138 or 138 records of 150, so only the contents can settle the
  // layout here.
  ASSERT_EQ(real.size(), 150u * 138u);  // a multiple of both sizes
  EXPECT_EQ(satdb::DetectLayout(Bytes(real)).name, kDosLayout.name);
}

// Records of the updater's file converted whole.
TEST(Linux64File, PutsEveryFieldInItsDosPlace) {
  WideExtras second;
  second.epochRev = -1;  // a negative value fits
  second.catalogNumber = 339999;
  std::vector<std::uint8_t> out;
  std::string problem;
  ASSERT_TRUE(satdb::ConvertLinux64File(
      Bytes(WideRecord(Stored7()) + WideRecord(Stored7(), second)), out, problem));
  // The whole output is compared, so a byte out of place in either record shows, the second one
  // starting at byte 138.
  EXPECT_EQ(out, Bytes(NarrowRecord(Stored7()) + NarrowRecord(Stored7(), second)));
  satdb::StoredRecord first;
  std::copy_n(out.begin(), 138, first.begin());
  SatRecord read = satdb::DecodeSatRecord(first);
  // Literal values, so that a mistake shared by the converter and the helper that builds the
  // expected bytes would still be noticed.
  EXPECT_EQ(read.catalogNumber, 14129);
  EXPECT_EQ(read.elementSet, 512);
  EXPECT_EQ(read.epochRev, 23456);
  EXPECT_EQ(read.decayRate, 0.00000123);
}

TEST(Linux64File, RefusesAValueBeyond32Bits) {
  // Each value is out of range by itself, the first two by just one. The record before it is good,
  // so the message must count records from 1 and name the second.
  const struct {
    WideExtras values;
    const char* problem;
  } cases[] = {
      {{0, 2147483648LL, 1}, "record 2: its revolution does not fit 32 bits"},
      {{-2147483649LL, 1, 1}, "record 2: its last update does not fit 32 bits"},
      {{0, 1, 0x100000000LL}, "record 2: its catalog number does not fit 32 bits"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so that finding it empty proves that a failed conversion clears the
    // output, leaving neither old bytes nor the good first record.
    std::vector<std::uint8_t> out = {1, 2, 3};
    std::string problem;
    EXPECT_FALSE(satdb::ConvertLinux64File(
        Bytes(WideRecord(Stored7()) + WideRecord(Stored7(), c.values)), out, problem));
    // Only the start of the message is fixed; what follows it is left open.
    EXPECT_EQ(problem.substr(0, std::strlen(c.problem)), c.problem);
    EXPECT_TRUE(out.empty());
  }
}

TEST(Linux64File, RefusesAFileOfTheWrongSize) {
  // The record named is the size divided by 150, rounded down, plus one: 149 gives record 1, 151
  // gives record 2. Zero is a multiple of 150, so the empty file needs a message of its own.
  const struct {
    std::size_t size;
    const char* problem;
  } cases[] = {
      {0, "the file is empty"},
      {149, "149 bytes are no whole number of 150-byte records (record 1 is cut short)"},
      {151, "151 bytes are no whole number of 150-byte records (record 2 is cut short)"},
      {138, "138 bytes are no whole number of 150-byte records (record 1 is cut short)"},
  };
  for (const auto& c : cases) {
    std::string wide = WideRecord(Stored7()) + WideRecord(Stored7());
    std::vector<std::uint8_t> out;
    std::string problem;
    EXPECT_FALSE(satdb::ConvertLinux64File(Bytes(wide.substr(0, c.size)), out, problem)) << c.size;
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(Linux64File, RefusesA138ByteDatabaseWhoseSizeHappensToFit) {
  // 150 records of 138 bytes are 138 records of 150: the second record's name lands in the
  // first one's catalog number.
  SatRecord r;
  r.name = "AO-10";
  // A wide record has its 8-byte catalog number at byte 134. Read that way, bytes 138 to 141, the
  // start of the second narrow record, become the number's high half, and the name there makes it
  // far larger than 32 bits.
  std::string narrow = Narrow(r), in;
  for (int i = 0; i < 150; ++i) in += narrow;
  std::vector<std::uint8_t> out;
  std::string problem;
  EXPECT_FALSE(satdb::ConvertLinux64File(Bytes(in), out, problem));
  // An array rather than a pointer, so that sizeof gives the text's length plus its closing zero,
  // which is taken off below.
  const char expected[] = "record 1: its catalog number does not fit 32 bits";
  EXPECT_EQ(problem.substr(0, sizeof expected - 1), expected);
}

}  // namespace
