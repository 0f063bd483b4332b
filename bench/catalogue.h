// SPDX-License-Identifier: GPL-2.0-or-later
// A deterministic catalogue of realistic satellites, and search texts over it, for timing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "satdb/sat_record.h"

namespace bench {

struct Catalogue {
  // In database order: sorted by name, as FBB's updater writes SATEL.DAT. Names are as the
  // server reads them back (at most 17 characters, upper case, no trailing blank), two-digit
  // years as the updater stores them, catalog numbers all different.
  std::vector<satdb::SatRecord> records;
  // Catalog numbers of the numbered range that no record holds.
  std::vector<std::int32_t> absentNumbers;
};

// The orbits of a catalogue: the usual kinds with epochs over 2017 and 2018; or, with epochs
// in the 20 days before 2018-01-21, the usual kinds, only low orbits or only geostationary ones.
enum class OrbitMix { usual, recentUsual, recentLow, recentGeostationary };

// count satellites of the usual kinds (low orbits, navigation, geostationary, Molniya and
// transfer orbits, rocket bodies, debris) or of the mix's; the same count, seed and mix give
// the same catalogue.
Catalogue MakeCatalogue(std::size_t count, std::uint64_t seed, OrbitMix mix = OrbitMix::usual);

// The records encoded one after the other: the bytes of SATEL.DAT.
std::vector<std::uint8_t> DatabaseBytes(const std::vector<satdb::SatRecord>& records);

// count names to search for, alternately one that the catalogue holds and one of the same
// kind that it does not.
std::vector<std::string> NameQueries(const Catalogue& catalogue, std::size_t count,
                                     std::uint64_t seed);

// count catalog numbers in decimal, alternately held and absent.
std::vector<std::string> CatalogQueries(const Catalogue& catalogue, std::size_t count,
                                        std::uint64_t seed);

}  // namespace bench
