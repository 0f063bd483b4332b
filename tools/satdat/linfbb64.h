// SPDX-License-Identifier: GPL-2.0-or-later
// The 150-byte records of the BBS's 64-bit Linux updater, converted to the 138-byte layout
// field by field through the two tables of satdb/record_layout.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace satdat {

constexpr std::size_t kLinFbb64RecordSize = 150;  // satdb::kLinux64Layout.recordSize

// Converts every record of in, appending to out. The three 64-bit integers must hold values
// of the signed 32-bit range. False, with problem naming the record (counted from 1) and out
// emptied, when the size of in is not a multiple of 150, in is empty, or a value does not fit.
[[nodiscard]] bool ConvertLinFbb64(const std::vector<std::uint8_t>& in,
                                   std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace satdat
