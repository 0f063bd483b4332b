// SPDX-License-Identifier: GPL-2.0-or-later
// The two record layouts of FBB's satellite database, each a table of fields, and the one
// decoder, encoder and converter that work through a table.
//
//   field            138-byte layout (DOS)     150-byte layout (64-bit Linux updater)
//                    offset width kind         offset width kind
//   name                  0   17  text              0   17  text
//   (reserved)           17    1  bytes            17    1  bytes
//   epochYear            18    2  u16              18    2  u16
//   epochDay             20    8  real             20    8  real
//   (month to second)    28    8  bytes            28    8  bytes
//   inclination to       36   40  5 reals          36   40  5 reals
//     meanAnomaly
//   (reserved real)      76    8  bytes            76    8  bytes
//   meanMotion           84    8  real             84    8  real
//   decayRate            92    8  real             92    8  real
//   epochRev            100    4  integer         100    8  integer
//   (frequency, v)      104   16  bytes           108   16  bytes
//   (step)              120    2  bytes           124    2  bytes
//   (last update)       122    4  integer         126    8  integer
//   catalogNumber       126    4  integer         134    8  integer
//   elementSet          130    4  integer         142    4  integer
//   (reserved)          134    4  bytes           146    4  bytes
// Integers are little-endian two's complement; reals IEEE 754 double, little-endian. A record
// keeps 32-bit values: an 8-byte integer whose value does not fit 32 bits does not fit the
// record (the decoder then keeps its low 32 bits).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "satdb/sat_record.h"

namespace satdb {

enum class Field : std::uint8_t {
  name,
  reserved17,
  epochYear,
  epochDay,
  epochTime,
  inclination,
  raan,
  eccentricity,
  argPerigee,
  meanAnomaly,
  reserved76,
  meanMotion,
  decayRate,
  epochRev,
  radio,
  step,
  lastUpdate,
  catalogNumber,
  elementSet,
  tail,
};

constexpr std::size_t kFieldCount = 20;

enum class FieldKind : std::uint8_t {
  text,     // the name's bytes
  bytes,    // kept as they are, never interpreted
  u16,      // unsigned 16-bit
  real,     // IEEE 754 double
  integer,  // signed, 4 or 8 bytes
};

struct FieldSpec {
  Field field;
  std::size_t offset;
  std::size_t width;
  FieldKind kind;
};

struct RecordLayout {
  const char* name;  // how satdat names the layout to the user
  std::size_t recordSize;
  std::array<FieldSpec, kFieldCount> fields;  // in the order of Field, covering every byte
};

extern const RecordLayout kDosLayout;      // 138 bytes: the DOS BBS, satdat, KEPSRV's own
extern const RecordLayout kLinux64Layout;  // 150 bytes: the updater built for 64-bit Linux
// Decodes one stored record of the layout as the server reads it (the name trimmed and
// upper-cased, a year below 1900 counted from 1900). False when an integer does not fit the
// record's 32 bits; the record is filled all the same.
bool DecodeRecord(const RecordLayout& layout, const std::uint8_t* stored, SatRecord& record);

// Fields straight from the stored bytes, as DecodeRecord reads them: the catalog number, the
// epoch's year (below 1900 counted from 1900) and day.
std::int32_t StoredCatalogNumber(const RecordLayout& layout, const std::uint8_t* stored);
std::uint16_t StoredEpochYear(const RecordLayout& layout, const std::uint8_t* stored);
double StoredEpochDay(const RecordLayout& layout, const std::uint8_t* stored);

// Writes the record in the layout: the name's first 17 bytes followed by NULs, the year as it
// stands, every reserved byte zero.
void EncodeRecord(const RecordLayout& layout, const SatRecord& record, std::uint8_t* stored);

// Moves every field of a record of layout from into layout to, reserved bytes included, an
// integer widened or narrowed to its new width. False, with misfit naming the field, when an
// integer does not fit its new width.
bool ConvertRecord(const RecordLayout& from, const std::uint8_t* in, const RecordLayout& to,
                   std::uint8_t* out, Field& misfit);

// Converts every record of a file of the 150-byte layout into the 138-byte one, appending to
// out. The three 64-bit integers must hold values of the signed 32-bit range. False, with
// problem naming the record (counted from 1) and out emptied, when the size of in is not a
// multiple of 150, in is empty, or a value does not fit.
[[nodiscard]] bool ConvertLinux64File(const std::vector<std::uint8_t>& in,
                                      std::vector<std::uint8_t>& out, std::string& problem);

// A field's name for the user ("catalog number").
const char* FieldName(Field field);

// The largest catalog number a record is given: nine digits.
constexpr std::int32_t kLargestCatalog = 999999999;

// True when the stored record holds what a satellite's elements can be: year 0 to 99 or 1957
// to 2056, day 1 to 367, inclination 0 to 180, eccentricity 0 to below 1, mean motion 0.05 to
// 20 revolutions a day, catalog number 1 to kLargestCatalog, and every integer within 32 bits.
bool PlausibleRecord(const RecordLayout& layout, const std::uint8_t* stored);

// True when the file's first records (up to eight, at least one) are plausible in the layout.
bool FirstRecordsPlausible(const RecordLayout& layout, std::span<const std::uint8_t> bytes);

// The layout a database file is read in: the 150-byte one when the size is a non-zero multiple
// of 150 and the first records (up to eight) are plausible at its stride but not at the
// 138-byte one; the 138-byte layout for every other file.
const RecordLayout& DetectLayout(std::span<const std::uint8_t> bytes);

// The layout DetectLayout chooses for a file of fileSize bytes that begins with start (its
// first eight records, or all of it when it holds fewer), while the rest is still being read.
const RecordLayout& DetectLayoutOfStart(std::span<const std::uint8_t> start, std::size_t fileSize);

}  // namespace satdb
