// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite's elements as a name line and the two NASA element lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "satdb/sat_record.h"

namespace formats {

// The name line and element lines 1 and 2 (without line ends), each element line ending in
// its modulo-10 checksum digit.
std::vector<std::string> NasaTleLines(const satdb::SatRecord& record);

// The modulo-10 two-line checksum of text: digits add their value, "-" adds 1.
int TleChecksum(const std::string& text);

}  // namespace formats
