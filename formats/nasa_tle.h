// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite's elements as a name line and the two NASA element lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "satdb/sat_record.h"

namespace formats {

// The largest catalog number that the two-line format holds (Z9999 in the Alpha-5 form).
constexpr std::int32_t kLargestTleCatalog = 339999;

// The name line and element lines 1 and 2 (without line ends), each element line ending in
// its modulo-10 checksum digit. A catalog number above kLargestTleCatalog has no two-line
// form: the one line "NAME: catalog number N does not fit the two-line format; send -A for
// these elements." stands for the three.
std::vector<std::string> NasaTleLines(const satdb::SatRecord& record);

// The modulo-10 two-line checksum of text: digits add their value, "-" adds 1.
int TleChecksum(const std::string& text);

}  // namespace formats
