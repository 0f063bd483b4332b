// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files of fixed-size records, read into memory once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Opens the file at dosPath (see ResolveDosPath) with read and write access, as DOS opens a
// file of records, and reads all of it into bytes. False when it cannot be opened for both, is
// not a regular file, or cannot be read.
[[nodiscard]] bool ReadRecordFile(const std::string& dosPath, std::vector<std::uint8_t>& bytes);

}  // namespace platform
