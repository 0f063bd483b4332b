// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite as the server sees it, and the 138-byte record of FBB's satellite database
// (SATEL.DAT) read and written through its table of fields (satdb/record_layout.h).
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

// Two fields straight from the stored bytes of one 138-byte record, as DecodeSatRecord reads
// them: the length of the name (up to its last byte above 32; 0 when every byte is 32 or less;
// the name stands first, 17 bytes, in every layout) and the catalog number.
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
