// SPDX-License-Identifier: GPL-2.0-or-later
// A file opened for reading only and read a piece at a time through one buffer.
#include "platform/file_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/descriptor_io.h"

namespace platform {
namespace {

// A file of size 0 is empty only if a read says so.
bool ReadsEmpty(int fd) {
  char byte;
  std::size_t got = 0;
  return ReadUpTo(fd, &byte, 1, got) && got == 0;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept { *this = std::move(other); }

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  if (this == &other) return *this;
  CloseReadOnly(*this);
  fd = std::exchange(other.fd, -1);
  size = std::exchange(other.size, 0);
  return *this;
}

ReadOnlyFile::~ReadOnlyFile() { CloseReadOnly(*this); }

namespace {

// Without O_NONBLOCK the open of a FIFO would wait for a writer that may never come.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK;

// The descriptor taken into file where it is a regular file that reads as its size says,
// else closed.
bool TakeOpened(ReadOnlyFile& file, int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_size == 0 && !ReadsEmpty(fd))) {
    ::close(fd);
    return false;
  }
  file.fd = fd;
  file.size = static_cast<std::size_t>(info.st_size);
  return true;
}

}  // namespace

bool OpenReadOnly(ReadOnlyFile& file, const ResolvedPath& path) {
  CloseReadOnly(file);
  if (path.text.empty()) return false;
  const int fd = ::open(path.text.c_str(), kReadFlags | O_CLOEXEC);
  return fd >= 0 && TakeOpened(file, fd);
}

bool OpenReadOnly(ReadOnlyFile& file, const std::string& dosPath) {
  CloseReadOnly(file);
  ResolvedPath path;
  const int fd = OpenDosPath(dosPath, kReadFlags, path);
  return fd >= 0 && TakeOpened(file, fd);
}

void CloseReadOnly(ReadOnlyFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  file.size = 0;
}

// What use leaves is moved to the buffer's start, before the next piece.
bool ReadPieces(ReadOnlyFile& file, const PieceUse& use) {
  if (file.fd < 0) return false;
  const std::size_t size = file.size;
  // Not cleared first: only the bytes read into it are looked at.
  const std::size_t capacity = std::min(size, kFilePieceSize);
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
  std::size_t read = 0, left = 0;
  while (read < size) {
    const std::size_t want = std::min(size - read, capacity - left);
    std::size_t got = 0;
    if (!ReadUpTo(file.fd, buffer.get() + left, want, got)) return false;
    read += got;
    const std::size_t unused = left + got;
    const std::size_t used = std::min(unused, use({buffer.get(), unused}, size));
    left = unused - used;
    if (left >= kFilePieceSize / 2) return false;
    std::memmove(buffer.get(), buffer.get() + used, left);
    if (got < want) break;  // the file ended sooner
  }
  return true;
}

}  // namespace platform
