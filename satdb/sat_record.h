// The 138-byte record of FBB's satellite database (SATEL.DAT) and its decoder and encoder.
//
//   offset size  field            offset size  field
//        0   17  name (CP437)         76    8  reserved
//       17    1  reserved             84    8  meanMotion (double)
//       18    2  epochYear (u16)      92    8  decayRate (double)
//       20    8  epochDay (double)   100    4  epochRev (i32)
//       28    8  reserved            104   22  reserved
//       36    8  inclination         126    4  catalogNumber (i32)
//       44    8  raan                130    4  elementSet (i32)
//       52    8  eccentricity        134    4  reserved
//       60    8  argPerigee
//       68    8  meanAnomaly
// Integers are little-endian (two's complement), reals IEEE 754 little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace satdb {

constexpr std::size_t kRecordSize = 138;
constexpr std::size_t kNameBytes = 17;

using StoredRecord = std::array<std::uint8_t, kRecordSize>;

// One satellite. An empty name means "no record"; the other fields then mean nothing.
struct SatRecord {
  std::string name;  // 0 to 17 characters
  std::uint16_t epochYear = 0;
  double epochDay = 0;
  double inclination = 0;
  double raan = 0;
  double eccentricity = 0;
  double argPerigee = 0;
  double meanAnomaly = 0;
  double meanMotion = 0;
  double decayRate = 0;
  std::int32_t epochRev = 0;
  std::int32_t catalogNumber = 0;
  std::int32_t elementSet = 0;
};

// Decodes a stored record as the server reads it: the name loses its trailing bytes of 32 or
// less and is upper-cased in code page 437, and a year below 1900 counts from 1900.
SatRecord DecodeSatRecord(const StoredRecord& bytes);

// Encodes a record field by field, as stored: the name's first 17 bytes followed by NULs, the
// year as it stands, reserved bytes zero. DecodeSatRecord of the result reads the same values
// back (with the name cleaned up and the year rule applied).
StoredRecord EncodeSatRecord(const SatRecord& record);

// Two fields straight from the stored bytes of one record, as DecodeSatRecord reads them: the
// length of the name (up to its last byte above 32; 0 when every byte is 32 or less) and the
// catalog number.
std::size_t StoredNameLength(const std::uint8_t* record);
std::int32_t StoredCatalogNumber(const std::uint8_t* record);

// Little-endian field access, shared by every reader of a record layout.
std::uint16_t LoadU16(const std::uint8_t* at);
std::uint32_t LoadU32(const std::uint8_t* at);
std::uint64_t LoadU64(const std::uint8_t* at);
double LoadReal(const std::uint8_t* at);
void StoreU16(std::uint8_t* at, std::uint16_t value);
void StoreU32(std::uint8_t* at, std::uint32_t value);
void StoreU64(std::uint8_t* at, std::uint64_t value);
void StoreReal(std::uint8_t* at, double value);

}  // namespace satdb
