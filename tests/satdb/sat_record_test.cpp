// SPDX-License-Identifier: GPL-2.0-or-later
// The 138-byte record: the name rule, the year rule, each field at its offset, and encoding.
#include "satdb/sat_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using satdb::StoredRecord;

// Fills stored records by hand, decodes them with DecodeSatRecord and compares the fields; only
// the last test starts from EncodeSatRecord and goes there and back. WithName begins the hand-made
// records: it fills the name field with the pad byte, lays length bytes of the name over its start
// and leaves the rest of the record zero. It copies by count, so length must not exceed the name
// field, or the name would run into the bytes that follow.
StoredRecord WithName(const char* name, std::size_t length, std::uint8_t pad) {
  StoredRecord bytes{};
  std::memset(bytes.data(), pad, satdb::kNameBytes);
  std::memcpy(bytes.data(), name, length);
  return bytes;
}

// Spaces and zero bytes both serve as padding and come off the end only: "\x01\x1F x" keeps its
// leading control bytes and its inner space.
TEST(SatRecord, NamesLoseTheirPaddingAndAreUpperCased) {
  struct {
    const char* stored;
    std::size_t length;
    std::uint8_t pad;
    const char* name;
  } cases[] = {
      {"ao-10", 5, ' ', "AO-10"},
      {"ao-10", 5, 0, "AO-10"},
      {"Oscar 13", 8, ' ', "OSCAR 13"},
      {"ABCDEFGHIJKLMNOPQ", 17, 0, "ABCDEFGHIJKLMNOPQ"},
      {"\x01\x1F x", 4, 0, "\x01\x1F X"},
      {"", 0, ' ', ""},
      {"\t\t", 2, 0, ""},  // bytes of 32 or less only: an empty name
  };
  for (const auto& c : cases) {
    StoredRecord bytes = WithName(c.stored, c.length, c.pad);
    // With the 17-letter name, this Z would come out as an eighteenth letter if decoding read past
    // the field.
    bytes[17] = 'Z';  // the byte after the name plays no part
    EXPECT_EQ(satdb::DecodeSatRecord(bytes).name, c.name) << c.stored;
  }
}

TEST(SatRecord, YearsBelow1900CountFrom1900) {
  struct {
    std::uint16_t stored;
    std::uint16_t year;
  } cases[] = {{94, 1994}, {0, 1900}, {5, 1905}, {1899, 3799}, {1900, 1900}, {2005, 2005}};
  // The limit is tested on both sides: 1899 is still below it and becomes 3799, while 1900 stands
  // as it is.
  for (const auto& c : cases) {
    StoredRecord bytes = WithName("X", 1, 0);
    satdb::StoreU16(bytes.data() + 18, c.stored);
    EXPECT_EQ(satdb::DecodeSatRecord(bytes).epochYear, c.year) << c.stored;
  }
}

// The fields hold different values, so a swapped offset shows. Low bytes come first: 0xA0, 0x5B is
// 0x5BA0, or 23456. Four 0xFF bytes must give -1, as the catalog number is signed.
TEST(SatRecord, FieldsAtTheirOffsetsLittleEndian) {
  StoredRecord bytes = WithName("SAT", 3, 0);
  bytes[18] = 0xD2, bytes[19] = 0x07;  // 2002
  satdb::StoreReal(bytes.data() + 20, 123.5);
  satdb::StoreReal(bytes.data() + 36, 98.7654);
  satdb::StoreReal(bytes.data() + 44, 210.1234);
  satdb::StoreReal(bytes.data() + 52, 0.0012345);
  satdb::StoreReal(bytes.data() + 60, 45.6789);
  satdb::StoreReal(bytes.data() + 68, 314.1593);
  satdb::StoreReal(bytes.data() + 84, 14.29876543);
  satdb::StoreReal(bytes.data() + 92, -0.00000123);
  bytes[100] = 0xA0, bytes[101] = 0x5B;                                        // 23456
  bytes[126] = 0xFF, bytes[127] = 0xFF, bytes[128] = 0xFF, bytes[129] = 0xFF;  // -1
  bytes[130] = 0x00, bytes[131] = 0x02;                                        // 512
  satdb::SatRecord r = satdb::DecodeSatRecord(bytes);
  EXPECT_EQ(r.name, "SAT");
  EXPECT_EQ(r.epochYear, 2002);
  EXPECT_EQ(r.epochDay, 123.5);
  EXPECT_EQ(r.inclination, 98.7654);
  EXPECT_EQ(r.raan, 210.1234);
  EXPECT_EQ(r.eccentricity, 0.0012345);
  EXPECT_EQ(r.argPerigee, 45.6789);
  EXPECT_EQ(r.meanAnomaly, 314.1593);
  EXPECT_EQ(r.meanMotion, 14.29876543);
  EXPECT_EQ(r.decayRate, -0.00000123);
  EXPECT_EQ(r.epochRev, 23456);
  EXPECT_EQ(r.catalogNumber, -1);
  EXPECT_EQ(r.elementSet, 512);
}

TEST(SatRecord, EncodeThenDecodeGivesTheFieldsBack) {
  satdb::SatRecord r;
  // Longer than the 17-byte field: encoding cuts the name but keeps its case, and decoding does
  // the upper-casing.
  r.name = "NOAA 15 very long name";
  r.epochYear = 18;
  r.epochDay = 20.90595486;
  r.inclination = 98.7126;
  r.raan = 321.471;
  r.eccentricity = 0.0000893;
  r.argPerigee = 65.968;
  r.meanAnomaly = 294.1589;
  r.meanMotion = 14.19549727;
  // NaN equals nothing, itself included, hence the isnan test below.
  r.decayRate = std::nan("");
  r.epochRev = 901;
  r.catalogNumber = 182345;
  r.elementSet = 999;
  StoredRecord bytes = satdb::EncodeSatRecord(r);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 17), "NOAA 15 very long");
  EXPECT_EQ(satdb::LoadU16(bytes.data() + 18), 18);
  satdb::SatRecord back = satdb::DecodeSatRecord(bytes);
  EXPECT_EQ(back.name, "NOAA 15 VERY LONG");
  EXPECT_EQ(back.epochYear, 1918);
  EXPECT_EQ(back.epochDay, r.epochDay);
  EXPECT_TRUE(std::isnan(back.decayRate));
  EXPECT_EQ(back.catalogNumber, 182345);
  EXPECT_EQ(back.elementSet, 999);
  // Bytes that belong to no decoded field are written as zero.
  for (std::size_t reserved : {17u, 28u, 76u, 104u, 125u, 134u, 137u}) {
    EXPECT_EQ(bytes[reserved], 0);
  }
}

}  // namespace
