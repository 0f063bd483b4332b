// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files of fixed-size records, mapped read-only, surviving a file cut while mapped.
#include "platform/record_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/dos_path.h"

namespace platform {
namespace {

// The live mappings, as the SIGBUS handler sees them. A run maps one database; the other
// slots let tests and tools hold several at once.
struct Mapping {
  std::atomic<std::uintptr_t> start{0};  // 0 when the slot is free
  std::atomic<std::size_t> size{0};
  std::atomic<std::size_t> left{0};  // see MappedBytesLeft
};

constexpr int kSlots = 64;
Mapping mappings[kSlots];

std::uintptr_t PageStart(std::uintptr_t address) {
  static const std::uintptr_t pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  return address & ~(pageSize - 1);
}

// A bus error inside a mapping means that the file no longer reaches that page: the page and
// everything after it in the mapping become zeros and the faulting read is done again. Any
// other bus error (or a SIGBUS sent by someone) ends the program as it would have without
// the handler.
void OnBusError(int, siginfo_t* info, void*) {
  auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Mapping& mapping : mappings) {
    std::uintptr_t start = mapping.start.load();
    std::size_t size = mapping.size.load();
    if (start == 0 || address < start || address - start >= size) continue;
    std::uintptr_t page = PageStart(address);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), start + size - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    std::size_t found = page - start;
    if (found < mapping.left.load()) mapping.left.store(found);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
  if (info->si_code <= 0) ::raise(SIGBUS);  // sent, not met: nothing would raise it again
}

bool HandleBusErrors() {
  static bool installed = false;
  if (installed) return true;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  installed = ::sigaction(SIGBUS, &action, nullptr) == 0;
  return installed;
}

int FreeSlot() {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (mappings[slot].start.load() == 0) return slot;
  }
  return -1;
}

// A file of size 0 is empty only if a read says so: a read that fails (EIO) or finds bytes
// (a file of the kernel's, whose size says nothing) leaves it unreadable as records.
bool ReadsEmpty(int fd) {
  char byte;
  ssize_t got;
  do {
    got = ::read(fd, &byte, 1);
  } while (got < 0 && errno == EINTR);
  return got == 0;
}

// Maps the open file whole; false when it cannot be mapped or watched.
bool MapOpenFile(int fd, std::size_t size, MappedFile& file) {
  if (size == 0) return ReadsEmpty(fd);
  int slot = FreeSlot();
  if (slot < 0 || !HandleBusErrors()) return false;
  void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (at == MAP_FAILED) return false;
  Mapping& mapping = mappings[slot];
  mapping.size.store(size);
  mapping.left.store(size);
  mapping.start.store(reinterpret_cast<std::uintptr_t>(at));
  file = {static_cast<const std::uint8_t*>(at), size, slot};
  return true;
}

}  // namespace

bool MapRecordFile(const std::string& dosPath, MappedFile& file) {
  file = MappedFile{};
  std::string path = ResolveDosPath(dosPath);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool mapped = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                MapOpenFile(fd, static_cast<std::size_t>(info.st_size), file);
  ::close(fd);
  return mapped;
}

std::size_t MappedBytesLeft(const MappedFile& file) {
  if (file.slot < 0) return 0;
  return mappings[file.slot].left.load();
}

void UnmapRecordFile(MappedFile& file) {
  if (file.slot >= 0) {
    Mapping& mapping = mappings[file.slot];
    mapping.start.store(0);
    ::munmap(const_cast<std::uint8_t*>(file.bytes), file.size);
  }
  file = MappedFile{};
}

}  // namespace platform
