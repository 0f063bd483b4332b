// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing an open file descriptor whole, for the other modules of the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Writes all size bytes, going on after short writes and interrupted calls. False when a write
// fails; errno then tells why, and some of the bytes may have been written.
[[nodiscard]] bool WriteAll(int fd, const void* data, std::size_t size);

// Reads into out until size bytes are there or the file ends, going on after short reads and
// interrupted calls; got is how many came. False when a read fails; errno then tells why.
[[nodiscard]] bool ReadUpTo(int fd, void* out, std::size_t size, std::size_t& got);

// Reads count bytes from offset at into out, going on after short reads and interrupted calls,
// without moving the file's offset. False when a read fails or the file ends sooner.
[[nodiscard]] bool ReadAllAt(int fd, unsigned long long at, void* out, std::size_t count);

// Reads from fd to its end and appends what it read to bytes, going on after interrupted
// calls. False when a read fails; errno then tells why, and bytes holds what came before.
[[nodiscard]] bool ReadAll(int fd, std::vector<std::uint8_t>& bytes);

}  // namespace platform
