// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files of fixed-size records, mapped read-only for the run.
//
// The file may be cut while it is mapped (FBB's updater rewrites the satellite database when
// new keps arrive). A read of a page that the cut took away would end the program by SIGBUS;
// instead that page and the rest of the mapping are replaced by zeros, and MappedBytesLeft
// shrinks to where the file was found gone, so that a reader can tell the records it can
// still trust.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

struct MappedFile {
  const std::uint8_t* bytes = nullptr;  // nullptr for an empty file
  std::size_t size = 0;                 // the file's size when it was mapped
  int slot = -1;                        // its entry in the table of live mappings
};

// Opens the file at dosPath (see ResolveDosPath) for reading only, since it is only read (a
// database that only its updater may write, or on a read-only mount, is a sound one), and
// maps all of it read-only. False when it cannot be opened, is not a regular file, cannot be
// mapped, or has size 0 but does not read as empty; file is then empty.
[[nodiscard]] bool MapRecordFile(const std::string& dosPath, MappedFile& file);

// The bytes from the start that still read as the file's: its whole size, until a read finds
// a page gone; then the offset of that page. Every byte past it reads as zero.
std::size_t MappedBytesLeft(const MappedFile& file);

void UnmapRecordFile(MappedFile& file);

}  // namespace platform
