// SPDX-License-Identifier: GPL-2.0-or-later
// The 64-bit updater's 150-byte records turned into 138-byte ones, and the files refused.
#include "tools/satdat/linfbb64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "satdb/sat_record.h"

namespace satdat {
namespace {

using Bytes = std::vector<std::uint8_t>;
using satdb::StoreReal;
using satdb::StoreU16;
using satdb::StoreU64;

// Checks ConvertLinFbb64 against records laid out by hand. WideRecord and NarrowRecord write the
// same values at the offsets of the 150-byte and the 138-byte layout, and a correct conversion
// turns one into the other exactly. Known carries the three integers that shrink from 64 to 32
// bits; its defaults fit, and tests replace them to reach the limits. Other tests cover input
// refused for its size or for a value too large.
struct Known {
  std::int64_t revolution = 26789;
  std::int64_t lastUpdate = 1516406400;
  std::int64_t catalogNumber = 14129;
};

// One record of the 64-bit updater with known values, field by field.
Bytes WideRecord(const Known& k) {
  // The zero fill also pads the name after its five letters, so both layouts agree on those bytes.
  Bytes b(150, 0);
  std::memcpy(b.data(), "AO-10", 5);  // name 0-17
  StoreU16(&b[18], 18);               // year
  StoreReal(&b[20], 20.5);            // day
  StoreU16(&b[28], 1);                // month
  StoreU16(&b[30], 12);               // hour
  StoreU16(&b[32], 30);               // minute
  StoreU16(&b[34], 59);               // second
  const double reals[] = {26.9, 150.25, 0.6, 10.5, 355.25, 25000.0, 2.0584, -1.23e-6};
  // Eight reals of 8 bytes run from offset 36 to 99. Up to here the two layouts are the same.
  for (std::size_t i = 0; i < 8; ++i) StoreReal(&b[36 + 8 * i], reals[i]);  // inclination to decay
  StoreU64(&b[100], static_cast<std::uint64_t>(k.revolution));              // revolution
  StoreReal(&b[108], 145.81);                                               // frequency
  StoreReal(&b[116], 0.5);                                                  // v
  StoreU16(&b[124], 5);                                                     // step
  StoreU64(&b[126], static_cast<std::uint64_t>(k.lastUpdate));              // last update
  StoreU64(&b[134], static_cast<std::uint64_t>(k.catalogNumber));           // catalog number
  StoreU16(&b[142], 512);                                                   // element set
  StoreU16(&b[144], 0);                                                     // its high half
  // Distinct patterns, so that words dropped or exchanged in the conversion show up.
  StoreU16(&b[146], 0x1234);                                                // two more words
  StoreU16(&b[148], 0xABCD);
  return b;
}

// The same record in the 138-byte layout.
Bytes NarrowRecord(const Known& k) {
  Bytes b(138, 0);
  std::memcpy(b.data(), "AO-10", 5);
  StoreU16(&b[18], 18);
  StoreReal(&b[20], 20.5);
  StoreU16(&b[28], 1);
  StoreU16(&b[30], 12);
  StoreU16(&b[32], 30);
  StoreU16(&b[34], 59);
  const double reals[] = {26.9, 150.25, 0.6, 10.5, 355.25, 25000.0, 2.0584, -1.23e-6};
  for (std::size_t i = 0; i < 8; ++i) StoreReal(&b[36 + 8 * i], reals[i]);
  // From here the offsets drift apart by 4 bytes for each narrowed integer: frequency moves from
  // 108 to 104, catalog number from 134 to 126, element set from 142 to 130. Together that is the
  // 12 bytes between 150 and 138.
  satdb::StoreU32(&b[100], static_cast<std::uint32_t>(k.revolution));
  StoreReal(&b[104], 145.81);
  StoreReal(&b[112], 0.5);
  StoreU16(&b[120], 5);
  satdb::StoreU32(&b[122], static_cast<std::uint32_t>(k.lastUpdate));
  satdb::StoreU32(&b[126], static_cast<std::uint32_t>(k.catalogNumber));
  StoreU16(&b[130], 512);
  StoreU16(&b[132], 0);
  StoreU16(&b[134], 0x1234);
  StoreU16(&b[136], 0xABCD);
  return b;
}

Bytes Join(const Bytes& a, const Bytes& b) {
  Bytes joined = a;
  joined.insert(joined.end(), b.begin(), b.end());
  return joined;
}

// Two records are joined to check the steps between them as well: the second is read at 150 and
// written at 138.
TEST(LinFbb64, PutsEveryFieldInItsDosPlace) {
  Known second;
  second.revolution = -1;  // a negative value fits
  second.catalogNumber = 339999;
  Bytes out;
  std::string problem;
  ASSERT_TRUE(ConvertLinFbb64(Join(WideRecord({}), WideRecord(second)), out, problem));
  // The whole output is compared, so a stray byte in a padding or extra word fails too. The
  // decoded values below confirm that the hand-made layout is the one DecodeSatRecord reads.
  EXPECT_EQ(out, Join(NarrowRecord({}), NarrowRecord(second)));
  satdb::StoredRecord first;
  std::copy_n(out.begin(), 138, first.begin());
  satdb::SatRecord read = satdb::DecodeSatRecord(first);
  EXPECT_EQ(read.catalogNumber, 14129);
  EXPECT_EQ(read.elementSet, 512);
  EXPECT_EQ(read.epochRev, 26789);
  EXPECT_EQ(read.decayRate, -1.23e-6);
}

// The first two values lie just outside the signed 32-bit range, one above and one below. The
// third has zeros in its low 32 bits, so plain truncation would turn it into 0 unnoticed.
TEST(LinFbb64, RefusesAValueBeyond32Bits) {
  const struct {
    Known values;
    const char* problem;
  } cases[] = {
      {{2147483648LL, 0, 1}, "record 2: its revolution does not fit 32 bits"},
      {{1, -2147483649LL, 1}, "record 2: its last update does not fit 32 bits"},
      {{1, 0, 0x100000000LL}, "record 2: its catalog number does not fit 32 bits"},
  };
  for (const auto& c : cases) {
    // Starts with old content, because a refusal must empty the output, even though record 1 was
    // good.
    Bytes out = {1, 2, 3};
    std::string problem;
    EXPECT_FALSE(ConvertLinFbb64(Join(WideRecord({}), WideRecord(c.values)), out, problem));
    // Only the start is compared, which leaves the message free to go on after it.
    EXPECT_EQ(problem.substr(0, std::strlen(c.problem)), c.problem);
    EXPECT_TRUE(out.empty());
  }
}

TEST(LinFbb64, RefusesAFileOfTheWrongSize) {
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
    Bytes in = WideRecord({});
    // Shortens the record, or adds a zero byte for 151. The record named is size / 150 + 1: 149
    // gives 1 and 151 gives 2.
    in.resize(c.size);
    Bytes out;
    std::string problem;
    EXPECT_FALSE(ConvertLinFbb64(in, out, problem)) << c.size;
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(LinFbb64, RefusesA138ByteDatabaseWhoseSizeHappensToFit) {
  // 150 records of 138 bytes are 138 records of 150: the second record's name lands in the
  // first one's catalog number.
  satdb::SatRecord r;
  r.name = "AO-10";
  satdb::StoredRecord record = satdb::EncodeSatRecord(r);
  Bytes in;
  // 150 * 138 and 138 * 150 are both 20700, so the size check passes. The catalog number is read
  // from bytes 134 to 141, and the second name begins at 138, so "AO-1" fills half of it and makes
  // it far too large.
  for (int i = 0; i < 150; ++i) in.insert(in.end(), record.begin(), record.end());
  Bytes out;
  std::string problem;
  EXPECT_FALSE(ConvertLinFbb64(in, out, problem));
  const char expected[] = "record 1: its catalog number does not fit 32 bits";
  // sizeof counts the closing zero of the literal, which problem does not contain, hence the - 1.
  EXPECT_EQ(problem.substr(0, sizeof expected - 1), expected);
}

}  // namespace
}  // namespace satdat
