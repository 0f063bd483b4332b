// The 150-byte records of the BBS's 64-bit Linux updater, converted to the 138-byte layout.
//
//   150-byte offset  size  field                      138-byte offset
//              0      36   name, year, day, month,    0
//                          hour, minute, second
//             36      64   the eight reals            36
//            100       8   revolution                100 (4 bytes)
//            108      16   frequency, v              104
//            124       2   step                      120
//            126       8   last update               122 (4 bytes)
//            134       8   catalog number            126 (4 bytes)
//            142       8   four 16-bit words         130 (element set in the first)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace satdat {

constexpr std::size_t kLinFbb64RecordSize = 150;

// Converts every record of in, appending to out. The three 64-bit integers must hold values
// of the signed 32-bit range. False, with problem naming the record (counted from 1) and out
// emptied, when the size of in is not a multiple of 150, in is empty, or a value does not fit.
[[nodiscard]] bool ConvertLinFbb64(const std::vector<std::uint8_t>& in,
                                   std::vector<std::uint8_t>& out, std::string& problem);

}  // namespace satdat
