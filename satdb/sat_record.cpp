// SPDX-License-Identifier: GPL-2.0-or-later
// The 138-byte record of FBB's satellite database and its decoder and encoder.
#include "satdb/sat_record.h"

#include <cstring>

#include "common/text_rules.h"
#include "satdb/record_layout.h"

namespace satdb {

// The view spans all 17 name bytes, so a name that fills the field needs no terminator, and record
// must have at least that many readable bytes.
std::size_t StoredNameLength(const std::uint8_t* record) {
  return common::StoredNameLength(
      std::string_view(reinterpret_cast<const char*>(record), kNameBytes));
}

std::int32_t StoredCatalogNumber(const std::uint8_t* record) {
  return StoredCatalogNumber(kDosLayout, record);
}

std::uint16_t LoadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t LoadU32(const std::uint8_t* at) {
  // Each byte is widened to unsigned 32 bits before its shift: as a plain int, a top byte of 128
  // or more shifted by 24 would reach the sign bit.
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

std::uint64_t LoadU64(const std::uint8_t* at) {
  return static_cast<std::uint64_t>(LoadU32(at)) |
         (static_cast<std::uint64_t>(LoadU32(at + 4)) << 32);
}

double LoadReal(const std::uint8_t* at) {
  std::uint64_t bits = LoadU64(at);
  double value;
  // Copies the bit pattern rather than converting the number, so the 64 stored bits become the
  // double unchanged.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void StoreU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void StoreU32(std::uint8_t* at, std::uint32_t value) {
  // Lowest byte first, whatever the host's order: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void StoreU64(std::uint8_t* at, std::uint64_t value) {
  StoreU32(at, static_cast<std::uint32_t>(value));
  StoreU32(at + 4, static_cast<std::uint32_t>(value >> 32));
}

void StoreReal(std::uint8_t* at, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  StoreU64(at, bits);
}

SatRecord DecodeSatRecord(const StoredRecord& bytes) {
  SatRecord record;
  (void)DecodeRecord(kDosLayout, bytes.data(), record);  // every 4-byte integer fits
  return record;
}

StoredRecord EncodeSatRecord(const SatRecord& record) {
  StoredRecord bytes;
  // The array starts uninitialised, so EncodeRecord has to fill all 138 bytes, the reserved ones
  // included.
  EncodeRecord(kDosLayout, record, bytes.data());
  return bytes;
}

}  // namespace satdb
