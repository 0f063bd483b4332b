// SPDX-License-Identifier: GPL-2.0-or-later
// A whole file copied into memory of its own at one moment.
#include "platform/file_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/descriptor_io.h"
#include "platform/dos_path.h"

namespace platform {
namespace {

// Writable memory of at least size bytes (not 0), which image then owns; nullptr when there
// is none. present says whether its pages are made present at once.
std::uint8_t* Allocate(FileImage& image, std::size_t size, bool present) {
  const int flags = MAP_PRIVATE | MAP_ANONYMOUS | (present ? MAP_POPULATE : 0);
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  image.mapping = at;
  image.mapped = size;
  image.data = static_cast<std::uint8_t*>(at);
  return static_cast<std::uint8_t*>(at);
}

// Makes the pages of [at, at + size) present. A kernel without MADV_POPULATE_WRITE (before
// Linux 5.14) refuses, which costs only speed: the read then faults them in.
void MakePresent(std::uint8_t* at, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  (void)::madvise(at, size, MADV_POPULATE_WRITE);
#else
  (void)at;
  (void)size;
#endif
}

void Release(FileImage& image) {
  if (image.mapping != nullptr) ::munmap(image.mapping, image.mapped);
  image.data = nullptr;
  image.size = 0;
  image.mapping = nullptr;
  image.mapped = 0;
}

// Reads up to size bytes into out, piece by piece, counted in the image's size; false when a
// read fails. Each piece's memory is made present just before it is filled: the pages are
// cleared and filled while they are in the cache, and the reader of the bytes finds them there
// too. Making the whole image present first would clear every page once and fetch it again
// for the copy, and leaving the pages to fault one by one costs more.
bool Fill(int fd, std::uint8_t* out, FileImage& image, std::size_t size, const PieceRead& onPiece) {
  while (image.size < size) {
    const std::size_t want = std::min(size - image.size, kFilePieceSize);
    MakePresent(out + image.size, want);
    std::size_t got = 0;
    if (!ReadUpTo(fd, out + image.size, want, got)) return false;
    image.size += got;
    if (onPiece) onPiece(image.Bytes(), size);
    if (got < want) break;  // the file ended sooner
  }
  return true;
}

// A file of size 0 is empty only if a read says so.
bool ReadsEmpty(int fd) {
  char byte;
  std::size_t got = 0;
  return ReadUpTo(fd, &byte, 1, got) && got == 0;
}

// The size of the regular file open at fd, and whether it may be read: a file of size 0 only
// when a read says it is empty.
bool ReadableSize(int fd, std::size_t& size) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  size = static_cast<std::size_t>(info.st_size);
  return size != 0 || ReadsEmpty(fd);
}

bool ReadOpenFile(int fd, FileImage& image, const PieceRead& onPiece) {
  std::size_t size = 0;
  if (!ReadableSize(fd, size)) return false;
  if (size == 0) return true;
  std::uint8_t* memory = Allocate(image, size, false);
  return memory != nullptr && Fill(fd, memory, image, size, onPiece);
}

// The pieces of the open file through one buffer; what use leaves is moved to its start.
bool ReadOpenFilePieces(int fd, const PieceUse& use) {
  std::size_t size = 0;
  if (!ReadableSize(fd, size)) return false;
  std::vector<std::uint8_t> buffer(std::min(size, kFilePieceSize));
  std::size_t read = 0, left = 0;
  while (read < size) {
    const std::size_t want = std::min(size - read, buffer.size() - left);
    std::size_t got = 0;
    if (!ReadUpTo(fd, buffer.data() + left, want, got)) return false;
    read += got;
    const std::size_t unused = left + got;
    const std::size_t used = std::min(unused, use({buffer.data(), unused}, size));
    left = unused - used;
    if (left >= kFilePieceSize / 2) return false;
    std::memmove(buffer.data(), buffer.data() + used, left);
    if (got < want) break;  // the file ended sooner
  }
  return true;
}

// Opens the file at dosPath for reading only and hands it to read. Without O_NONBLOCK the open
// of a FIFO waits for a writer that may never come; a regular file reads as it would without it.
template <typename Read>
bool WithOpenFile(const std::string& dosPath, Read read) {
  std::string path = ResolveDosPath(dosPath);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool done = read(fd);
  ::close(fd);
  return done;
}

}  // namespace

FileImage::FileImage(FileImage&& other) noexcept { *this = std::move(other); }

FileImage& FileImage::operator=(FileImage&& other) noexcept {
  if (this == &other) return *this;
  Release(*this);
  data = std::exchange(other.data, nullptr);
  size = std::exchange(other.size, 0);
  mapping = std::exchange(other.mapping, nullptr);
  mapped = std::exchange(other.mapped, 0);
  return *this;
}

FileImage::~FileImage() { Release(*this); }

bool ReadFileImage(const std::string& dosPath, FileImage& image, const PieceRead& onPiece) {
  Release(image);
  bool read = WithOpenFile(dosPath, [&](int fd) { return ReadOpenFile(fd, image, onPiece); });
  if (!read) Release(image);
  return read;
}

bool ReadFilePieces(const std::string& dosPath, const PieceUse& use) {
  return WithOpenFile(dosPath, [&](int fd) { return ReadOpenFilePieces(fd, use); });
}

FileImage ImageOfBytes(std::span<const std::uint8_t> bytes) {
  FileImage image;
  std::uint8_t* memory = bytes.empty() ? nullptr : Allocate(image, bytes.size(), true);
  if (memory == nullptr) return image;
  std::memcpy(memory, bytes.data(), bytes.size());
  image.size = bytes.size();
  return image;
}

}  // namespace platform
