// SPDX-License-Identifier: GPL-2.0-or-later
// DOS paths from the configuration resolved on POSIX.
#include "platform/dos_path.h"

#include <strings.h>
#include <sys/stat.h>

#include <string_view>
#include <vector>

#include "platform/folder.h"

namespace platform {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals component without regard to case: the exact name
// first (unless it is known to be missing), else the first in byte order; empty when there is
// none.
std::string MatchEntry(const std::string& folder, const std::string& component, bool exactMissing) {
  if (!exactMissing && Exists(folder + component)) return component;
  std::string best;
  (void)ForEachName(folder, [&](std::string_view name) {
    if (name.size() != component.size() ||
        ::strncasecmp(name.data(), component.data(), name.size()) != 0) {
      return;
    }
    if (best.empty() || name < best) best = name;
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

}  // namespace

std::string ResolveDosPath(const std::string& dosPath) {
  std::string path = dosPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.empty() || Exists(path)) return path;
  std::vector<std::string> parts = SplitComponents(path);
  std::string resolved;
  bool matching = true;
  bool asWritten = true;  // every component before this one is the one written
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = part;
    if (matching && !part.empty() && part != "." && part != "..") {
      // The whole path as written was looked at first: its last component is missing.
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

ResolvedPath ResolvePath(const std::string& dosPath) { return {ResolveDosPath(dosPath)}; }

}  // namespace platform
