// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths of the configuration resolved on POSIX.
#pragma once

#include <string>

namespace platform {

// A backslash is a separator. Where the path does not exist exactly as written, each
// component is matched without regard to case: the exact name first, else the first in byte
// order of those that differ only in case. A component that matches nothing is kept as
// written, so a file created anew keeps its name. An empty path stays empty.
std::string ResolveDosPath(const std::string& dosPath);

// A DOS path resolved once, as the system names the file: a run resolves each of its paths
// once and opens, looks at and removes the file through this, never resolving it again.
struct ResolvedPath {
  std::string text;  // empty for an empty DOS path
};

// ResolveDosPath of dosPath, kept as a ResolvedPath.
ResolvedPath ResolvePath(const std::string& dosPath);

}  // namespace platform
