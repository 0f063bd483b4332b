// SPDX-License-Identifier: GPL-2.0-or-later
// A file opened for reading only, its size taken once when it is opened, and read from its
// start a piece at a time through one buffer, for a reader that keeps what it needs of each
// piece while it is fresh (the satellite database: what the reader keeps stays as it was
// whatever happens to the file afterwards, as FBB's updater rewrites it when new keps come).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/dos_path.h"

namespace platform {

// Owns its descriptor: it is closed by CloseReadOnly or, at the latest, when the file goes
// out of scope, once either way.
struct ReadOnlyFile {
  ReadOnlyFile() = default;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
  ~ReadOnlyFile();

  int fd = -1;
  std::size_t size = 0;  // the size the file had when it was opened
};

// Opens the regular file at path for reading only and takes its size, in one look at it.
// False when it cannot be opened, is not a regular file, or has size 0 but does not read as
// empty (a kernel file whose size says nothing, or one whose reads fail). Without O_NONBLOCK
// the open of a FIFO would wait for a writer that may never come.
[[nodiscard]] bool OpenReadOnly(ReadOnlyFile& file, const ResolvedPath& path);

// The same for the file at dosPath: as written first, resolved only where that fails (see
// OpenDosPath).
[[nodiscard]] bool OpenReadOnly(ReadOnlyFile& file, const std::string& dosPath);

void CloseReadOnly(ReadOnlyFile& file);

// What is done with a file's bytes as they come: given the bytes not used yet (those that the
// last call left, then the newest piece) and the size the file had when it was opened, it
// returns how many of them, from the start, it used. What it leaves comes again at the start
// of the next call; it must leave fewer than kFilePieceSize / 2.
using PieceUse =
    std::function<std::size_t(std::span<const std::uint8_t> unused, std::size_t fileSize)>;

// The size of the pieces that ReadPieces reads.
inline constexpr std::size_t kFilePieceSize = 256 * 1024;

// Reads the open file from where it stands up to the size it had when opened, or fewer bytes
// where it ends sooner, through one buffer of at most kFilePieceSize bytes used again for
// every piece, so that a file of any size costs that much memory; what use leaves unused at
// the end is dropped. False when a read fails or use leaves too much.
[[nodiscard]] bool ReadPieces(ReadOnlyFile& file, const PieceUse& use);

}  // namespace platform
