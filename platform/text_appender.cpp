// SPDX-License-Identifier: GPL-2.0-or-later
// Text files opened for appending, DOS style: a Ctrl-Z among the last 128 bytes ends the text.
#include "platform/text_appender.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/descriptor_io.h"
#include "platform/dos_path.h"
#include "platform/test_seam.h"

namespace platform {
namespace {

constexpr off_t kCutWindow = 128;
constexpr char kCtrlZ = 26;

// Cuts a regular file at the first Ctrl-Z among its last 128 bytes.
bool CutAtCtrlZ(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) return true;
  off_t from = info.st_size > kCutWindow ? info.st_size - kCutWindow : 0;
  char tail[kCutWindow];
  ssize_t got = ::pread(fd, tail, static_cast<std::size_t>(info.st_size - from), from);
  if (got < 0) return false;
  for (ssize_t i = 0; i < got; ++i) {
    if (tail[i] == kCtrlZ) return ::ftruncate(fd, from + i) == 0;
  }
  return true;
}

// A FIFO takes what fits in its buffer and then holds every write until someone reads it,
// which nobody may ever do: the run would never end.
bool IsFifo(int fd) {
  struct stat info;
  return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

int LockFile(int fd) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

AppendOpen OpenForAppend(TextAppender& file, const std::string& dosPath) {
  // Past the file-size limit a write must fail as on a full disk, so that the message is cut
  // back; SIGXFSZ would end the program with the message cut in the file.
  std::signal(SIGXFSZ, SIG_IGN);
  file = TextAppender{};
  std::string path = ResolveDosPath(dosPath);
  if (path.empty()) return AppendOpen::failed;
  int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    bool cut = !IsFifo(fd) && LockFile(fd) == 0 && CutAtCtrlZ(fd);
    ::flock(fd, LOCK_UN);
    if (!cut) {
      ::close(fd);
      return AppendOpen::failed;
    }
    file.fd = fd;
    return AppendOpen::opened;
  }
  // Only a missing file is created: one that exists but cannot be opened is left alone.
  if (errno != ENOENT) return AppendOpen::failed;
  fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return AppendOpen::failed;
  file.fd = fd;
  return AppendOpen::created;
}

namespace {

// Cuts a failed write back to the size the file had before it.
bool CutBack(int fd, const struct stat& before) {
  if (!S_ISREG(before.st_mode)) return true;  // nothing of a device or pipe can be taken back
  if (InjectedCutBackFailure()) return false;
  return ::ftruncate(fd, before.st_size) == 0;
}

}  // namespace

AppendResult AppendWhole(TextAppender& file, std::string_view bytes) {
  if (file.fd < 0) return AppendResult::cutBack;
  if (bytes.empty()) return AppendResult::written;
  LockAppender(file);
  AppendResult result = AppendLocked(file, bytes);
  UnlockAppender(file);
  return result;
}

void LockAppender(TextAppender& file) {
  if (file.fd >= 0) (void)LockFile(file.fd);
}

void UnlockAppender(TextAppender& file) {
  if (file.fd >= 0) ::flock(file.fd, LOCK_UN);
}

AppendResult AppendLocked(TextAppender& file, std::string_view bytes) {
  if (file.fd < 0) return AppendResult::cutBack;
  if (bytes.empty()) return AppendResult::written;
  struct stat info;
  bool sized = ::fstat(file.fd, &info) == 0;
  bool written;
  if (InjectedWriteFailure()) {
    (void)WriteAll(file.fd, bytes.data(), bytes.size() / 2);
    written = false;
  } else {
    written = WriteAll(file.fd, bytes.data(), bytes.size());
  }
  AppendResult result = AppendResult::written;
  if (!written) {
    result = sized && CutBack(file.fd, info) ? AppendResult::cutBack : AppendResult::notCutBack;
  }
  return result;
}

bool IdentifyAppender(const TextAppender& file, FileIdentity& identity) {
  struct stat info;
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  identity.size = static_cast<unsigned long long>(info.st_size);
  return true;
}

bool CutAppender(TextAppender& file, unsigned long long size) {
  return file.fd >= 0 && ::ftruncate(file.fd, static_cast<off_t>(size)) == 0;
}

TextAppender::TextAppender(TextAppender&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

TextAppender& TextAppender::operator=(TextAppender&& other) noexcept {
  if (this != &other) {
    CloseAppender(*this);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

TextAppender::~TextAppender() { CloseAppender(*this); }

void CloseAppender(TextAppender& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

}  // namespace platform
