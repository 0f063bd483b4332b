// SPDX-License-Identifier: GPL-2.0-or-later
// What the system says of a path without opening it for good: full paths, kinds, sizes,
// access, and the reason an open fails, for the checks and the log. Nothing here creates,
// writes or changes a file.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos_path.h"

namespace platform {

// The current directory; empty when it cannot be had.
std::string CurrentFolder();

// Makes path the current directory; false with the system's reason when it cannot be.
[[nodiscard]] bool ChangeFolder(const std::string& path, std::string& reason);

// dosPath resolved (see ResolveDosPath) and made absolute from the current directory, with
// "." and ".." components folded away as written (symbolic links are not followed).
std::string FullPath(const std::string& dosPath);

// The same for a path resolved once.
std::string FullPath(const ResolvedPath& path);

// The same from the current directory already known (CurrentFolder).
std::string FullPath(const ResolvedPath& path, const std::string& currentFolder);

// The folder part of a full path ("/" for a file at the root).
std::string FolderOf(const std::string& fullPath);

// The value of the environment variable, and whether it is set at all.
[[nodiscard]] bool EnvironmentValue(const char* name, std::string& value);

enum class PathKind { missing, regular, folder, other };

struct PathFacts {
  PathKind kind = PathKind::missing;  // of what the path leads to, links followed
  bool link = false;                  // the path itself is a symbolic link
  std::string linkTarget;             // its target, full, when it is one
  std::uint64_t size = 0;             // of a regular file
  std::string reason;                 // the system's reason when kind is missing
};

// Looks at the path as written (no DOS resolution).
PathFacts LookAt(const std::string& path);

// True when a file may be created in folder and files in it written: it exists, is a folder,
// and this process may write and search it.
[[nodiscard]] bool FolderWritable(const std::string& folder, std::string& reason);

// How a run opens a file.
enum class OpenFor {
  reading,    // a text file read
  records,    // a file of records, opened for reading only, as it is only read
  appending,  // a text file appended to, created when missing
};

// Why opening dosPath (see ResolveDosPath) as a run does fails, in the system's words: empty
// when it would open now. For appending, a missing file is tried as its folder's creation
// would be, without creating anything; a symbolic link that leads nowhere fails with its
// target named, as a run creates no file through a link, and a loop of links fails.
std::string WhyNotOpened(const std::string& dosPath, OpenFor mode);

}  // namespace platform
