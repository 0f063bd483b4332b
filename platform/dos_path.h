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
  // What the look that resolved it found at text, so that it need not be looked at again:
  // missing, no file opened there (no name of it in any case, or a link that leads nowhere);
  // identified, the name is of a file that is no symbolic link, of this device and inode.
  // Both false where the look could not tell (a link, a failure other than a missing name)
  // or was not taken.
  bool missing = false;
  bool identified = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

// ResolveDosPath of dosPath, kept as a ResolvedPath with what its look found.
ResolvedPath ResolvePath(const std::string& dosPath);

// Opens dosPath with open(2)'s flags (O_CLOEXEC added) as ResolveDosPath would name it, but
// first as written, its backslashes separators: only where that fails is it resolved, and
// opened again where the resolution names another path. The result is the descriptor, or -1
// with errno of the open that failed (ENOENT for an empty path); path holds the path opened,
// or where none opened the path resolved, missing where it stayed as written and no file was
// there.
int OpenDosPath(const std::string& dosPath, int flags, ResolvedPath& path);

}  // namespace platform
