// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzz targets' shared harness: a scratch folder for their files, and checks that abort.
#include "fuzz/harness.h"

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace fuzz {
namespace {

std::string scratchFolder;
// Stays open from CreateScratchFolder on, so that LeaveScratchFolder can go back with fchdir
// without needing the folder's path.
int startFolder = -1;

// nftw stops at the first result other than 0, so an entry that cannot be removed ends the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Moves out of the folder before deleting it. FTW_DEPTH visits contents before their folder, since
// remove fails on a folder that is not empty; FTW_PHYS keeps the walk from following symbolic
// links.
void RemoveScratchFolder() {
  if (scratchFolder.empty()) return;
  (void)::chdir("/");
  (void)::nftw(scratchFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

void CreateScratchFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset. mkdtemp overwrites the six X's in place, so pattern then
  // holds the real path.
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kepsrv-fuzz-XXXXXX";
  Require(::mkdtemp(pattern.data()) != nullptr, "cannot create the scratch folder");
  scratchFolder = pattern;
  startFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  Require(startFolder >= 0, "cannot open the current folder");
  std::atexit(RemoveScratchFolder);
}

void EnterScratchFolder() {
  Require(::chdir(scratchFolder.c_str()) == 0, "cannot enter the scratch folder");
}

void LeaveScratchFolder() {
  Require(::fchdir(startFolder) == 0, "cannot return to the folder the process started in");
}

void WriteFile(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Require(fd >= 0, "cannot create a file in the scratch folder");
  // write may take only part of the bytes, so the rest is offered again; empty input leaves a file
  // of length 0.
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    Require(put > 0, "cannot write a file in the scratch folder");
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  ::close(fd);
}

std::string ReadFile(const std::string& path) {
  std::string bytes;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[65536];
  for (;;) {
    ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

void RemoveFile(const std::string& path) { (void)::unlink(path.c_str()); }

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  // abort skips atexit handlers, so the scratch folder stays on disk after a failed check.
  std::abort();
}

}  // namespace fuzz
