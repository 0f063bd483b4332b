// SPDX-License-Identifier: GPL-2.0-or-later
// A regular file read from its start in pieces, so that a file of any size is read in bounded
// memory.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct ByteReader {
  int fd = -1;
};

// Opens the regular file at path for reading. False with reason (why, in a few words) when it
// cannot be opened or is not a regular file.
[[nodiscard]] bool OpenByteReader(ByteReader& file, const std::string& path, std::string& reason);

enum class PieceRead {
  piece,   // count bytes (at least one) were read
  ended,   // the end of the file; count is 0
  failed,  // the read failed; count is 0 and reason tells why
};

// Reads the next piece of at most size bytes into buffer, going on after interrupted calls.
PieceRead ReadPiece(ByteReader& file, char* buffer, std::size_t size, std::size_t& count,
                    std::string& reason);

void CloseByteReader(ByteReader& file);

}  // namespace platform
