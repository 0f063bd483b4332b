// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' own encoder of the 150-byte records of the BBS's 64-bit Linux updater, and of the
// same record in the 138-byte layout with the same reserved bytes, each written out offset by
// offset apart from the server's tables, so that a wrong table shows.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "satdb/sat_record.h"

namespace testing_support {

struct WideExtras {
  std::int64_t lastUpdate = 1798040710;  // the updater's time stamp
  std::int64_t epochRev = 0;             // 0: the record's own
  std::int64_t catalogNumber = 0;        // 0: the record's own
};

// What the updater keeps beside the elements, the same in either layout: month, hour, minute
// and second of the epoch, the reserved real, frequency, v, step and the two last words.
constexpr std::uint16_t kEpochParts[] = {5, 3, 30, 59};
constexpr double kReservedReal = 12345.0, kFrequency = 145.825, kV = 0.5;
constexpr std::uint16_t kStep = 5, kTail[] = {0x1234, 0xABCD};

inline std::string WideRecord(const satdb::SatRecord& r, const WideExtras& extra = {}) {
  std::uint8_t b[150] = {};
  std::memcpy(b, r.name.data(), r.name.size() < 17 ? r.name.size() : 17);  // name 0-16
  satdb::StoreU16(b + 18, r.epochYear);                                    // year as stored
  satdb::StoreReal(b + 20, r.epochDay);
  for (int i = 0; i < 4; ++i) satdb::StoreU16(b + 28 + 2 * i, kEpochParts[i]);
  const double reals[] = {r.inclination, r.raan,        r.eccentricity, r.argPerigee,
                          r.meanAnomaly, kReservedReal, r.meanMotion,   r.decayRate};
  for (int i = 0; i < 8; ++i) satdb::StoreReal(b + 36 + 8 * i, reals[i]);  // 76 is reserved
  std::int64_t rev = extra.epochRev != 0 ? extra.epochRev : r.epochRev;
  satdb::StoreU64(b + 100, static_cast<std::uint64_t>(rev));
  satdb::StoreReal(b + 108, kFrequency);
  satdb::StoreReal(b + 116, kV);
  satdb::StoreU16(b + 124, kStep);
  satdb::StoreU64(b + 126, static_cast<std::uint64_t>(extra.lastUpdate));
  std::int64_t catalog = extra.catalogNumber != 0 ? extra.catalogNumber : r.catalogNumber;
  satdb::StoreU64(b + 134, static_cast<std::uint64_t>(catalog));
  satdb::StoreU32(b + 142, static_cast<std::uint32_t>(r.elementSet));
  satdb::StoreU16(b + 146, kTail[0]);
  satdb::StoreU16(b + 148, kTail[1]);
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

// The record that WideRecord writes, in the 138-byte layout: the integers in 32 bits.
inline std::string NarrowRecord(const satdb::SatRecord& r, const WideExtras& extra = {}) {
  std::uint8_t b[138] = {};
  std::memcpy(b, r.name.data(), r.name.size() < 17 ? r.name.size() : 17);  // name 0-16
  satdb::StoreU16(b + 18, r.epochYear);
  satdb::StoreReal(b + 20, r.epochDay);
  for (int i = 0; i < 4; ++i) satdb::StoreU16(b + 28 + 2 * i, kEpochParts[i]);
  const double reals[] = {r.inclination, r.raan,        r.eccentricity, r.argPerigee,
                          r.meanAnomaly, kReservedReal, r.meanMotion,   r.decayRate};
  for (int i = 0; i < 8; ++i) satdb::StoreReal(b + 36 + 8 * i, reals[i]);
  std::int64_t rev = extra.epochRev != 0 ? extra.epochRev : r.epochRev;
  satdb::StoreU32(b + 100, static_cast<std::uint32_t>(rev));
  satdb::StoreReal(b + 104, kFrequency);
  satdb::StoreReal(b + 112, kV);
  satdb::StoreU16(b + 120, kStep);
  satdb::StoreU32(b + 122, static_cast<std::uint32_t>(extra.lastUpdate));
  std::int64_t catalog = extra.catalogNumber != 0 ? extra.catalogNumber : r.catalogNumber;
  satdb::StoreU32(b + 126, static_cast<std::uint32_t>(catalog));
  satdb::StoreU32(b + 130, static_cast<std::uint32_t>(r.elementSet));
  satdb::StoreU16(b + 134, kTail[0]);
  satdb::StoreU16(b + 136, kTail[1]);
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace testing_support
