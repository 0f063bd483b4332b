// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing an open file descriptor whole, for the other modules of the platform layer.
#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t put = ::write(fd, at, size);
    // An interrupted call has moved no bytes, so the same request is repeated with at and size
    // unchanged.
    if (put < 0 && errno == EINTR) continue;
    // A return of 0 counts as failure too; retrying it could loop forever without progress.
    if (put <= 0) return false;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool ReadUpTo(int fd, void* out, std::size_t size, std::size_t& got) {
  char* at = static_cast<char*>(out);
  got = 0;
  while (got < size) {
    ssize_t n = ::read(fd, at + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The end of the file is still success, so callers compare got with size to notice a short
    // file.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAllAt(int fd, unsigned long long at, void* out, std::size_t count) {
  char* into = static_cast<char*>(out);
  std::size_t got = 0;
  while (got < count) {
    // The offset advances with got: with at 100 and count 50, a first read of 20 leaves 30 bytes
    // wanted at 120.
    ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    // Unlike in ReadUpTo, 0 is a failure here, because out would stay partly unfilled.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  std::uint8_t chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
}

}  // namespace platform
