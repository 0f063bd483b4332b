// SPDX-License-Identifier: GPL-2.0-or-later
// What the system says of a path without opening it for good.
#include "platform/path_facts.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos_path.h"

namespace platform {
namespace {

// Makes paths absolute as text and explains, in the system's words where it has them, why a file
// would not open. FullPath resolves a DOS path or takes a resolved one, then folds its dots
// without asking the system about links. WhyNotOpened tries a real open when the file should
// exist; for appending to a missing one it combines LookAt, which finds dangling links, with
// FolderWritable, which judges the folder. Failing calls put their errno into words at once,
// before another call can change it.
std::string SystemReason(int error) { return std::strerror(error); }

// "/a/./b/../c" as "/a/c"; path is absolute.
std::string FoldDots(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // With <= a trailing slash yields one last empty part, which is dropped: "/a/" is cut into "",
  // "a" and "", and becomes "/a".
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(at, slash - at);
    if (part == "..") {
      // At the root there is nothing to drop, so "/../a" becomes "/a".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  std::string folded;
  for (const std::string& part : parts) folded += "/" + part;
  return folded.empty() ? "/" : folded;
}

// From "/a/b", "../x" becomes "/a/x", and an empty path gives "/a/b" itself.
std::string AbsoluteFrom(const std::string& currentFolder, const std::string& path) {
  if (!path.empty() && path[0] == '/') return FoldDots(path);
  return FoldDots(currentFolder + "/" + path);
}

// The current directory is asked for only when path is relative.
std::string Absolute(const std::string& path) {
  return !path.empty() && path[0] == '/' ? FoldDots(path) : AbsoluteFrom(CurrentFolder(), path);
}

// The reason an open with flags fails, the descriptor closed at once; empty when it opens.
std::string TryOpen(const std::string& path, int flags) {
  // O_NONBLOCK keeps a FIFO without a partner from blocking the open, and O_NOCTTY keeps a
  // terminal from becoming the controlling one.
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return SystemReason(errno);
  struct stat info;
  const bool looked = ::fstat(fd, &info) == 0;
  std::string reason;
  if (looked && !S_ISREG(info.st_mode)) {
    reason = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
  } else if (looked && info.st_size == 0 && (flags & O_ACCMODE) != O_WRONLY) {
    // A file of size 0 that is not empty (of /proc) is read rather than mapped, and may fail.
    char byte;
    // One byte is enough to tell: 0 means truly empty and leaves reason empty. Write-only opens do
    // not come here, as their descriptor cannot be read.
    const ssize_t got = ::read(fd, &byte, 1);
    if (got < 0) reason = SystemReason(errno);
    if (got > 0) reason = "its size is 0, yet it holds bytes";
  }
  ::close(fd);
  return reason;
}

}  // namespace

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool ChangeFolder(const std::string& path, std::string& reason) {
  if (::chdir(path.c_str()) == 0) return true;
  reason = SystemReason(errno);
  return false;
}

std::string FullPath(const std::string& dosPath) { return Absolute(ResolveDosPath(dosPath)); }

std::string FullPath(const ResolvedPath& path) { return Absolute(path.text); }

std::string FullPath(const ResolvedPath& path, const std::string& currentFolder) {
  return AbsoluteFrom(currentFolder, path.text);
}

std::string FolderOf(const std::string& fullPath) {
  std::size_t slash = fullPath.rfind('/');
  // "/a/b" gives "/a"; "/b" has its slash at 0, where substr would give an empty string, so "/" is
  // returned.
  if (slash == std::string::npos || slash == 0) return "/";
  return fullPath.substr(0, slash);
}

bool EnvironmentValue(const char* name, std::string& value) {
  const char* found = std::getenv(name);
  if (found == nullptr) return false;
  value = found;
  return true;
}

PathFacts LookAt(const std::string& path) {
  PathFacts facts;
  struct stat info;
  // lstat describes the link itself; the stat further down follows it.
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    facts.link = true;
    char target[PATH_MAX];
    // readlink adds no terminating NUL, so the text is built from the returned length.
    ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length > 0) {
      std::string text(target, static_cast<std::size_t>(length));
      // A relative target counts from the link's own folder: "/d/l" pointing to "../x" gives
      // "/d/../x", folded to "/x".
      facts.linkTarget =
          text[0] == '/' ? FoldDots(text) : FoldDots(FolderOf(Absolute(path)) + "/" + text);
    }
  }
  // A link that leads nowhere fails here and returns with kind missing but link and linkTarget
  // set, which WhyNotOpened relies on.
  if (::stat(path.c_str(), &info) != 0) {
    facts.reason = SystemReason(errno);
    return facts;
  }
  if (S_ISREG(info.st_mode)) {
    facts.kind = PathKind::regular;
    facts.size = static_cast<std::uint64_t>(info.st_size);
  } else {
    facts.kind = S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::other;
  }
  return facts;
}

bool FolderWritable(const std::string& folder, std::string& reason) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    reason = "not a folder";
    return false;
  }
  // Adding an entry to a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    reason = SystemReason(errno);
    return false;
  }
  return true;
}

std::string WhyNotOpened(const std::string& dosPath, OpenFor mode) {
  const std::string path = ResolveDosPath(dosPath);
  if (path.empty()) return "the path is empty";
  switch (mode) {
    case OpenFor::reading: return TryOpen(path, O_RDONLY);
    case OpenFor::records: return TryOpen(path, O_RDONLY);
    case OpenFor::appending: break;
  }
  struct stat info;
  // Opened without O_CREAT, so a file that vanishes after the stat is not created by this check.
  if (::stat(path.c_str(), &info) == 0) return TryOpen(path, O_WRONLY | O_APPEND);
  // Only ENOENT goes on to ask about creation; a loop of links or a folder that may not be
  // searched is reported as it is.
  if (errno != ENOENT) return SystemReason(errno);
  std::string reason;
  const PathFacts facts = LookAt(path);
  if (facts.link) {
    // Creating a file makes it with O_EXCL, which never follows a link.
    const std::string folder = FolderOf(facts.linkTarget);
    reason = "a symbolic link to " + facts.linkTarget + ", which does not exist";
    std::string why;
    if (!FolderWritable(folder, why)) return reason + ", into the folder " + folder + ": " + why;
    reason += ": a run creates no file through a link";
    return reason;
  }
  const std::string folder = FolderOf(Absolute(path));
  // ENOENT may also mean that the folder itself is missing; FolderWritable then gives that reason.
  if (!FolderWritable(folder, reason)) return "its folder " + folder + ": " + reason;
  return {};
}

}  // namespace platform
