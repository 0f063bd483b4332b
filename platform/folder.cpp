// SPDX-License-Identifier: GPL-2.0-or-later
// Small files of the working folder: listed by prefix, a process's own, those others left.
#include "platform/folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/descriptor_io.h"

namespace platform {

namespace {

// Lists folder entries, and keeps small files whose lock tells a running owner from one that has
// ended. CreateOwnFile takes the lock and the OwnFile holds the descriptor open, so the lock lasts
// until RemoveOwnFile or LeaveOwnFile closes it. LookAtLeftFile tries for the same lock without
// waiting: when refused it reports the file as in use, otherwise it reads the bytes and then
// removes or empties the file. A descriptor of -1 marks an OwnFile that holds nothing.
constexpr std::size_t kEntriesBuffer = 32768;

}  // namespace

bool ForEachName(const std::string& folder, const std::function<void(std::string_view)>& each) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Not cleared: the system writes the entries it gives, and only those bytes are read.
  std::unique_ptr<char[]> entries(new char[kEntriesBuffer]);
  bool whole = false;
  for (;;) {
    const ssize_t got = ::getdents64(fd, entries.get(), kEntriesBuffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // 0 is the end of the folder; a negative result is a failure, though names already passed to
      // each stay delivered.
      whole = got == 0;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      dirent64 entry;
      // Copied out because the buffer need not be aligned for a dirent64, and only up to d_name
      // because a record may be shorter than the whole struct.
      std::memcpy(&entry, entries.get() + at, offsetof(dirent64, d_name));
      each(entries.get() + at + offsetof(dirent64, d_name));
      // d_reclen counts the name and its padding too: on 64-bit Linux d_name starts at 19, so "."
      // with its NUL ends at 21 and the next record begins at 24.
      at += entry.d_reclen;
    }
  }
  ::close(fd);
  return whole;
}

std::vector<std::string> NamesWithPrefix(std::string_view prefix) {
  std::vector<std::string> names;
  (void)ForEachName("", [&](std::string_view name) {
    if (name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  });
  return names;
}

// The source is left with -1, so its destructor neither unlinks the file nor closes the descriptor
// that moved here.
OwnFile::OwnFile(OwnFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)), name(std::move(other.name)), size(other.size) {}

OwnFile& OwnFile::operator=(OwnFile&& other) noexcept {
  if (this != &other) {
    // The file held until now is removed first; overwriting fd would leak its descriptor and leave
    // the file locked.
    RemoveOwnFile(*this);
    fd = std::exchange(other.fd, -1);
    name = std::move(other.name);
    size = other.size;
  }
  return *this;
}

OwnFile::~OwnFile() { RemoveOwnFile(*this); }

bool CreateOwnFile(OwnFile& file, const std::string& name) {
  RemoveOwnFile(file);
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::unlink(name.c_str());
    ::close(fd);
    return false;
  }
  file.fd = fd;
  file.name = name;
  file.size = 0;
  return true;
}

// Ten bytes replaced by four: the four are written at offset 0, then the file is cut to 4. A
// longer text needs no cut.
bool RewriteOwnFile(OwnFile& file, std::string_view bytes) {
  if (file.fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put =
        ::pwrite(file.fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  // What a longer text before left beyond this one's end goes.
  if (bytes.size() < file.size && ::ftruncate(file.fd, static_cast<off_t>(bytes.size())) != 0) {
    return false;
  }
  file.size = bytes.size();
  return true;
}

void RemoveOwnFile(OwnFile& file) {
  if (file.fd < 0) return;
  // Only while the name is still this file: one who may write the folder may have put
  // another file there.
  struct stat held, named;
  // Device and inode together identify a file. lstat looks at the name itself, so a symbolic link
  // put there does not match through its target.
  if (::fstat(file.fd, &held) == 0 && ::lstat(file.name.c_str(), &named) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
    ::unlink(file.name.c_str());
  }
  LeaveOwnFile(file);
}

void LeaveOwnFile(OwnFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

namespace {

// Read-write where this process may write it, so that it can be emptied; else read-only.
int OpenLeftFile(const std::string& name) {
  constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
  int fd = ::open(name.c_str(), O_RDWR | kFlags);
  // These errors refuse writing, not necessarily reading. A folder gives EISDIR here, opens
  // read-only, and is then reported as notRegular.
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR)) {
    fd = ::open(name.c_str(), O_RDONLY | kFlags);
  }
  return fd;
}

// Mode 0644 passes; 0664 has the group write bit and gives writableByOthers.
Foreign Untrusted(const struct stat& info) {
  if (!S_ISREG(info.st_mode)) return Foreign::notRegular;
  if (info.st_uid != ::geteuid() && info.st_uid != 0) return Foreign::otherOwner;
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Foreign::writableByOthers;
  return Foreign::none;
}

}  // namespace

LeftFile LookAtLeftFile(const std::string& name, std::size_t limit) {
  LeftFile left;
  int fd = OpenLeftFile(name);
  if (fd < 0) {
    // A default LeftFile already says gone.
    if (errno == ENOENT) return left;
    left.kind = LeftFileKind::foreign;
    // O_NOFOLLOW makes open fail with ELOOP when the name is a symbolic link.
    left.why = errno == ELOOP ? Foreign::link : Foreign::unopenable;
    return left;
  }
  struct stat info;
  // Asked of the descriptor, not the name, so the answer is about the very file that is locked and
  // read below.
  left.why = ::fstat(fd, &info) != 0 ? Foreign::unopenable : Untrusted(info);
  if (left.why != Foreign::none) {
    ::close(fd);
    left.kind = LeftFileKind::foreign;
    return left;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    left.kind = LeftFileKind::inUse;
    return left;
  }
  left.kind = LeftFileKind::taken;
  std::string buffer(limit, '\0');
  std::size_t got = 0;
  bool read = ReadUpTo(fd, buffer.data(), limit, got);
  left.bytes.assign(buffer.data(), read ? got : 0);
  left.removed = RemoveFile(name);
  // An empty file that stays is no trouble: no look acts on it.
  left.stuck = !left.removed && (!read || got > 0);
  // Tried only after a successful read, so that content never obtained is not destroyed. On a
  // descriptor opened read-only ftruncate fails and emptied stays false.
  left.emptied = left.stuck && read && ::ftruncate(fd, 0) == 0;
  ::close(fd);
  return left;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

long ProcessId() { return static_cast<long>(::getpid()); }

}  // namespace platform
