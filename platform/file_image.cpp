// SPDX-License-Identifier: GPL-2.0-or-later
// A whole file copied into memory of its own at one moment.
#include "platform/file_image.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_path.h"

namespace platform {
namespace {

// Writable memory of at least size bytes (not 0), which image then owns; nullptr when there
// is none. Its pages are made present by the call that maps them, before it is filled: page
// by page, the faults of a 138 MB database would cost more than reading it.
std::uint8_t* Allocate(FileImage& image, std::size_t size) {
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (at == MAP_FAILED) return nullptr;
  image.mapping = at;
  image.mapped = size;
  image.data = static_cast<std::uint8_t*>(at);
  return static_cast<std::uint8_t*>(at);
}

void Release(FileImage& image) {
  if (image.mapping != nullptr) ::munmap(image.mapping, image.mapped);
  image.data = nullptr;
  image.size = 0;
  image.mapping = nullptr;
  image.mapped = 0;
}

// Reads up to size bytes into out, counted in the image's size; false when a read fails.
bool Fill(int fd, std::uint8_t* out, FileImage& image, std::size_t size) {
  while (image.size < size) {
    ssize_t got = ::read(fd, out + image.size, size - image.size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    image.size += static_cast<std::size_t>(got);
  }
  return true;
}

// A file of size 0 is empty only if a read says so.
bool ReadsEmpty(int fd) {
  char byte;
  ssize_t got;
  do {
    got = ::read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

bool ReadOpenFile(int fd, FileImage& image) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) return ReadsEmpty(fd);
  std::uint8_t* memory = Allocate(image, size);
  return memory != nullptr && Fill(fd, memory, image, size);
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

bool ReadFileImage(const std::string& dosPath, FileImage& image) {
  Release(image);
  std::string path = ResolveDosPath(dosPath);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool read = ReadOpenFile(fd, image);
  ::close(fd);
  if (!read) Release(image);
  return read;
}

FileImage ImageOfBytes(std::span<const std::uint8_t> bytes) {
  FileImage image;
  std::uint8_t* memory = bytes.empty() ? nullptr : Allocate(image, bytes.size());
  if (memory == nullptr) return image;
  std::memcpy(memory, bytes.data(), bytes.size());
  image.size = bytes.size();
  return image;
}

}  // namespace platform
