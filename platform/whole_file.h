// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files: read at once, replaced at once through a new file renamed into place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Reads the regular file at path, opened for reading only. False with reason (why, in a few
// words) when it cannot be read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes,
                                 std::string& reason);

// The lines of the text file at path, by the project's line rules: CR, CR LF or LF end a line,
// Ctrl-Z ends the text, a line keeps its first 255 characters. False with reason.
[[nodiscard]] bool ReadTextLines(const std::string& path, std::vector<std::string>& lines,
                                 std::string& reason);

// Writes bytes to a new file in path's folder, ".replacing-NAME-XXXXXX" (NAME path's last
// component), locked while it is written, and renames it to path, so that path holds either
// its old content or all of bytes. The file takes the mode of the file it replaces (and, for
// root, its owner and group), else 0666 less the umask. False with reason when the file cannot be
// written; path is then as it was and no other file is left behind. First, every such file of path
// that a killed run left (one no run holds locked, owned by this user or removed by root) is
// removed.
[[nodiscard]] bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                               std::string& reason);

}  // namespace platform
