// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths from the configuration resolved on POSIX.
#include "platform/dos_path.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

std::string WithSlashes(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// The entry of folder whose name equals component without regard to case: the exact name
// first, else the first in byte order; empty when there is none. The exact name is looked at
// alone first unless it is known to be missing as such; a folder read finds it too, a link
// that leads nowhere included.
std::string MatchEntry(const std::string& folder, const std::string& component, bool exactMissing) {
  if (!exactMissing && Exists(folder + component)) return component;
  std::string best;
  bool exact = false;
  (void)ForEachName(folder, [&](std::string_view name) {
    if (exact || name.size() != component.size() ||
        ::strncasecmp(name.data(), component.data(), name.size()) != 0) {
      return;
    }
    exact = name == component;
    if (exact || best.empty() || name < best) best = name;
  });
  return best;
}

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// path, which names nothing as written (a link that leads nowhere aside), matched component
// by component; its last component is looked for in a folder read only, where every one
// before it is as written.
std::string MatchComponents(const std::string& path) {
  std::vector<std::string> parts = SplitComponents(path);
  std::string resolved;
  bool matching = true;
  bool asWritten = true;  // every component before this one is the one written
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = part;
    if (matching && !part.empty() && part != "." && part != "..") {
      const bool exactMissing = asWritten && i + 1 == parts.size();
      std::string found = MatchEntry(resolved, part, exactMissing);
      asWritten = asWritten && found == part;
      if (found.empty()) {
        matching = false;
      } else {
        name = found;
      }
    }
    resolved += name;
    if (i + 1 < parts.size()) resolved += '/';
  }
  return resolved;
}

}  // namespace

ResolvedPath ResolvePath(const std::string& dosPath) {
  ResolvedPath resolved{WithSlashes(dosPath)};
  if (resolved.text.empty()) return resolved;
  struct stat info;
  if (::lstat(resolved.text.c_str(), &info) == 0) {
    resolved.identified = !S_ISLNK(info.st_mode);
    resolved.device = resolved.identified ? static_cast<unsigned long long>(info.st_dev) : 0;
    resolved.inode = resolved.identified ? static_cast<unsigned long long>(info.st_ino) : 0;
    return resolved;
  }
  const bool absent = errno == ENOENT;
  const std::string written = resolved.text;
  resolved.text = MatchComponents(written);
  resolved.missing = absent && resolved.text == written;
  return resolved;
}

std::string ResolveDosPath(const std::string& dosPath) { return ResolvePath(dosPath).text; }

int OpenDosPath(const std::string& dosPath, int flags, ResolvedPath& path) {
  path = ResolvedPath{WithSlashes(dosPath)};
  if (path.text.empty()) {
    errno = ENOENT;
    return -1;
  }
  int fd = ::open(path.text.c_str(), flags | O_CLOEXEC);
  if (fd >= 0) return fd;
  const int error = errno;
  const std::string written = path.text;
  // A name that opens nothing is not looked at again before its folder is read (a link that
  // leads nowhere is found there as it is); any other failure is resolved as a look finds it.
  path.text = error == ENOENT ? MatchComponents(written) : ResolvePath(dosPath).text;
  if (path.text == written) {
    path.missing = error == ENOENT;
    errno = error;
    return -1;
  }
  return ::open(path.text.c_str(), flags | O_CLOEXEC);
}

}  // namespace platform
