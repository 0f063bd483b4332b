// SPDX-License-Identifier: GPL-2.0-or-later
// Small files of the working folder: listed by a name prefix, written whole, removed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The names of the entries of the current directory that begin with prefix, in no order;
// empty when the directory cannot be read.
std::vector<std::string> NamesWithPrefix(std::string_view prefix);

// Creates the file at path (emptying one that exists) and writes bytes to it in one write.
// False when it cannot be created or written whole; a file begun is then removed.
[[nodiscard]] bool WriteSmallFile(const std::string& path, std::string_view bytes);

// Empties the file at path, which must exist; false when it cannot be written.
[[nodiscard]] bool EmptyFile(const std::string& path);

// The file at path read whole, at most limit bytes; false when it cannot be read.
[[nodiscard]] bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes);

// Removes the file at path; false when it is still there (a file already gone is no failure).
bool RemoveFile(const std::string& path);

// This process's id.
long ProcessId();

}  // namespace platform
