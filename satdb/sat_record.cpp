// The 138-byte record of FBB's satellite database and its decoder and encoder.
#include "satdb/sat_record.h"

#include <cstring>

#include "common/case_folding.h"

namespace satdb {
namespace {

// Offsets of the stored fields.
constexpr std::size_t kName = 0;
constexpr std::size_t kEpochYear = 18;
constexpr std::size_t kEpochDay = 20;
constexpr std::size_t kInclination = 36;
constexpr std::size_t kRaan = 44;
constexpr std::size_t kEccentricity = 52;
constexpr std::size_t kArgPerigee = 60;
constexpr std::size_t kMeanAnomaly = 68;
constexpr std::size_t kMeanMotion = 84;
constexpr std::size_t kDecayRate = 92;
constexpr std::size_t kEpochRev = 100;
constexpr std::size_t kCatalogNumber = 126;
constexpr std::size_t kElementSet = 130;

constexpr std::uint16_t kCenturyBase = 1900;

// The stored name up to its last byte above 32, upper-cased.
std::string DecodeName(const std::uint8_t* record) {
  std::string name(reinterpret_cast<const char*>(record + kName), StoredNameLength(record));
  return common::UpCaseStr(name);
}

}  // namespace

std::size_t StoredNameLength(const std::uint8_t* record) {
  std::size_t length = kNameBytes;
  while (length > 0 && record[kName + length - 1] <= 32) --length;
  return length;
}

std::int32_t StoredCatalogNumber(const std::uint8_t* record) {
  return static_cast<std::int32_t>(LoadU32(record + kCatalogNumber));
}

std::uint16_t LoadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

std::uint32_t LoadU32(const std::uint8_t* at) {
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
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void StoreU16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void StoreU32(std::uint8_t* at, std::uint32_t value) {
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
  const std::uint8_t* b = bytes.data();
  SatRecord record;
  record.name = DecodeName(b);
  record.epochYear = LoadU16(b + kEpochYear);
  if (record.epochYear < kCenturyBase) record.epochYear += kCenturyBase;
  record.epochDay = LoadReal(b + kEpochDay);
  record.inclination = LoadReal(b + kInclination);
  record.raan = LoadReal(b + kRaan);
  record.eccentricity = LoadReal(b + kEccentricity);
  record.argPerigee = LoadReal(b + kArgPerigee);
  record.meanAnomaly = LoadReal(b + kMeanAnomaly);
  record.meanMotion = LoadReal(b + kMeanMotion);
  record.decayRate = LoadReal(b + kDecayRate);
  record.epochRev = static_cast<std::int32_t>(LoadU32(b + kEpochRev));
  record.catalogNumber = static_cast<std::int32_t>(LoadU32(b + kCatalogNumber));
  record.elementSet = static_cast<std::int32_t>(LoadU32(b + kElementSet));
  return record;
}

StoredRecord EncodeSatRecord(const SatRecord& record) {
  StoredRecord bytes{};
  std::uint8_t* b = bytes.data();
  std::size_t nameLength = record.name.size() < kNameBytes ? record.name.size() : kNameBytes;
  std::memcpy(b + kName, record.name.data(), nameLength);
  StoreU16(b + kEpochYear, record.epochYear);
  StoreReal(b + kEpochDay, record.epochDay);
  StoreReal(b + kInclination, record.inclination);
  StoreReal(b + kRaan, record.raan);
  StoreReal(b + kEccentricity, record.eccentricity);
  StoreReal(b + kArgPerigee, record.argPerigee);
  StoreReal(b + kMeanAnomaly, record.meanAnomaly);
  StoreReal(b + kMeanMotion, record.meanMotion);
  StoreReal(b + kDecayRate, record.decayRate);
  StoreU32(b + kEpochRev, static_cast<std::uint32_t>(record.epochRev));
  StoreU32(b + kCatalogNumber, static_cast<std::uint32_t>(record.catalogNumber));
  StoreU32(b + kElementSet, static_cast<std::uint32_t>(record.elementSet));
  return bytes;
}

}  // namespace satdb
