// SPDX-License-Identifier: GPL-2.0-or-later
// A regular file read from its start in pieces.
#include "platform/byte_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool OpenByteReader(ByteReader& file, const std::string& path, std::string& reason) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer that may never come; a regular
  // file reads as it would without it.
  file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  struct stat info;
  if (::fstat(file.fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (S_ISREG(info.st_mode)) {
    return true;
  } else {
    reason = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
  }
  CloseByteReader(file);
  return false;
}

PieceRead ReadPiece(ByteReader& file, char* buffer, std::size_t size, std::size_t& count,
                    std::string& reason) {
  count = 0;
  ssize_t got;
  do {
    got = ::read(file.fd, buffer, size);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    reason = std::strerror(errno);
    return PieceRead::failed;
  }
  count = static_cast<std::size_t>(got);
  return got == 0 ? PieceRead::ended : PieceRead::piece;
}

void CloseByteReader(ByteReader& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

}  // namespace platform
