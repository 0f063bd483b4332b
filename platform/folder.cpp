// SPDX-License-Identifier: GPL-2.0-or-later
// Small files of the working folder: listed by a name prefix, written whole, removed.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_io.h"

namespace platform {

// Each function makes its own short round of system calls and closes what it opened, with no state
// kept between calls. Failure comes back as false or an empty list, without a reason. The opens
// refuse a symbolic link as the path's last component.
std::vector<std::string> NamesWithPrefix(std::string_view prefix) {
  std::vector<std::string> names;
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  }
  ::closedir(folder);
  return names;
}

bool WriteSmallFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  bool written = WriteAll(fd, bytes.data(), bytes.size());
  if (::close(fd) != 0) written = false;
  // O_TRUNC has already discarded any earlier contents, so after a failure neither old nor partial
  // new bytes stay under this name.
  if (!written) ::unlink(path.c_str());
  return written;
}

bool EmptyFile(const std::string& path) {
  // Without O_CREAT a missing file fails; O_NONBLOCK makes a FIFO without a reader fail at once
  // instead of waiting.
  int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

bool ReadSmallFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  std::string buffer(limit, '\0');
  ssize_t got;
  do {
    // A longer file is cut without notice: with limit 16, a file of 20 bytes gives its first 16
    // and true.
    got = ::read(fd, buffer.data(), limit);
  } while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got < 0) return false;
  bytes.assign(buffer.data(), static_cast<std::size_t>(got));
  return true;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

long ProcessId() { return static_cast<long>(::getpid()); }

}  // namespace platform
