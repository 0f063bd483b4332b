// SPDX-License-Identifier: GPL-2.0-or-later
// One satellite's elements as the thirteen-line AMSAT verbose report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "satdb/sat_record.h"

namespace formats {

// The thirteen lines (without line ends), commented or plain, the last one the checksum of
// the other twelve.
std::vector<std::string> AmsatReportLines(const satdb::SatRecord& record, bool commented);

// The label of line `line` (0 to 12) as a reader looks for it: the words before its colon,
// "Satellite" to "Checksum"; empty for any other line.
std::string_view AmsatLabel(std::size_t line);

// What a line adds to the report's checksum: digits their value, "-" 1 and "+" 2, every other
// character nothing.
std::int32_t LineWeight(std::string_view line);

}  // namespace formats
