// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' own encoder of the 150-byte records of the BBS's 64-bit Linux updater, written
// out offset by offset apart from the server's tables, so that a wrong table shows.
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

inline std::string WideRecord(const satdb::SatRecord& r, const WideExtras& extra = {}) {
  std::uint8_t b[150] = {};
  std::memcpy(b, r.name.data(), r.name.size() < 17 ? r.name.size() : 17);  // name 0-16
  satdb::StoreU16(b + 18, r.epochYear);                                    // year as stored
  satdb::StoreReal(b + 20, r.epochDay);
  satdb::StoreU16(b + 28, 5);  // month, hour, minute, second: the BBS's own
  satdb::StoreU16(b + 30, 3);
  const double reals[] = {r.inclination, r.raan,  r.eccentricity, r.argPerigee,
                          r.meanAnomaly, 12345.0, r.meanMotion,   r.decayRate};
  for (int i = 0; i < 8; ++i) satdb::StoreReal(b + 36 + 8 * i, reals[i]);  // 76 is reserved
  std::int64_t rev = extra.epochRev != 0 ? extra.epochRev : r.epochRev;
  satdb::StoreU64(b + 100, static_cast<std::uint64_t>(rev));
  satdb::StoreReal(b + 108, 145.825);  // frequency
  satdb::StoreU64(b + 126, static_cast<std::uint64_t>(extra.lastUpdate));
  std::int64_t catalog = extra.catalogNumber != 0 ? extra.catalogNumber : r.catalogNumber;
  satdb::StoreU64(b + 134, static_cast<std::uint64_t>(catalog));
  satdb::StoreU32(b + 142, static_cast<std::uint32_t>(r.elementSet));
  return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

}  // namespace testing_support
