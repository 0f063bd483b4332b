// SPDX-License-Identifier: GPL-2.0-or-later
// Writing to an open file descriptor, for the other modules of the platform layer.
#pragma once

#include <cstddef>

namespace platform {

// Writes all size bytes, going on after short writes and interrupted calls. False when a write
// fails; errno then tells why, and some of the bytes may have been written.
[[nodiscard]] bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace platform
