// SPDX-License-Identifier: GPL-2.0-or-later
// Text files opened for appending, DOS style: the Ctrl-Z bytes that end a file are cut off.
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

constexpr off_t kTailChunk = 128;
constexpr char kCtrlZ = 26;

// The offset where the run of Ctrl-Z bytes that ends the file begins (its size when there is
// none): a DOS program pads a text file's end with them. A Ctrl-Z with any other byte after
// it is another program's text (FBB on Linux reads past one) and stays.
bool TrailingCtrlZ(int fd, off_t size, off_t& from) {
  from = size;
  char tail[kTailChunk];
  while (from > 0) {
    off_t start = from > kTailChunk ? from - kTailChunk : 0;
    const auto got = static_cast<std::size_t>(from - start);
    if (!ReadAllAt(fd, static_cast<unsigned long long>(start), tail, got)) return false;
    for (std::size_t i = got; i > 0; --i) {
      if (tail[i - 1] != kCtrlZ) {
        from = start + static_cast<off_t>(i);
        return true;
      }
    }
    from = start;
  }
  return true;
}

// Cuts a regular file before the run of Ctrl-Z bytes at its very end.
bool CutAtCtrlZ(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) return true;
  off_t from;
  if (!TrailingCtrlZ(fd, info.st_size, from)) return false;
  return from == info.st_size || ::ftruncate(fd, from) == 0;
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

namespace {

// Another run may create the file between a failed open and a create, or FBB remove it
// between a failed create and the open; each turn of the race ends in one of the two
// succeeding, so a few turns are enough for every run but one set on them never ending.
constexpr int kOpenTurns = 8;

enum class Opened { existing, created, missing, failed };

int WriteFlags(bool atOffsets) { return O_RDWR | O_CLOEXEC | (atOffsets ? 0 : O_APPEND); }

// An append-only file refuses a descriptor that could write anywhere but at its end: it is
// opened with O_APPEND, and atOffsets is then false.
int OpenExisting(const std::string& path, bool& atOffsets) {
  int fd = ::open(path.c_str(), WriteFlags(atOffsets));
  if (fd < 0 && errno == EPERM && atOffsets) {
    atOffsets = false;
    fd = ::open(path.c_str(), WriteFlags(atOffsets));
  }
  return fd;
}

// O_EXCL tells this run that it made the file; without O_TRUNC nothing is ever emptied.
Opened Create(const std::string& path, bool atOffsets, int& fd) {
  fd = ::open(path.c_str(), WriteFlags(atOffsets) | O_CREAT | O_EXCL, 0666);
  if (fd >= 0) return Opened::created;
  return errno == EEXIST ? Opened::missing : Opened::failed;
}

Opened OpenOrCreate(const std::string& path, bool& atOffsets, int& fd) {
  fd = OpenExisting(path, atOffsets);
  if (fd >= 0) return Opened::existing;
  // Only a missing file is created: one that exists but cannot be opened is left alone.
  if (errno != ENOENT) return Opened::failed;
  return Create(path, atOffsets, fd);
}

// True when the last byte of the file, of size bytes, was read and is no Ctrl-Z: there is no
// padding to cut. A file's bytes are only ever added to or cut off at its end, so the byte
// read stays what it is, or is cut off by another run that cuts padding too.
bool EndsInText(int fd, off_t size) {
  char last;
  return size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != kCtrlZ;
}

// The Ctrl-Z run at the end cut under the lock, so that no other run's append comes between;
// a file that is empty or ends in text, or is no regular file, has none to cut and is not
// locked for it. info is the look at the file before any cut.
bool PrepareExisting(int fd, struct stat& info) {
  if (::fstat(fd, &info) != 0 || S_ISFIFO(info.st_mode)) return false;
  if (!S_ISREG(info.st_mode) || info.st_size == 0 || EndsInText(fd, info.st_size)) return true;
  bool cut = LockFile(fd) == 0 && CutAtCtrlZ(fd);
  ::flock(fd, LOCK_UN);
  return cut;
}

// The file at path opened or created, in a few turns of the race with other runs and readers;
// a file known to be missing is created first.
Opened OpenOrCreateInTurns(const std::string& path, bool createFirst, bool& atOffsets, int& fd) {
  if (createFirst) {
    Opened created = Create(path, atOffsets, fd);
    if (created != Opened::missing) return created;  // else made by another run since
  }
  for (int turn = 0; turn < kOpenTurns; ++turn) {
    Opened opened = OpenOrCreate(path, atOffsets, fd);
    if (opened != Opened::missing) return opened;  // else made by another run since: open it
  }
  return Opened::failed;
}

// A regular file's identity from a look at it; false for any other kind of file.
bool IdentityOf(const struct stat& info, FileIdentity& identity) {
  if (!S_ISREG(info.st_mode)) return false;
  identity.device = static_cast<unsigned long long>(info.st_dev);
  identity.inode = static_cast<unsigned long long>(info.st_ino);
  identity.size = static_cast<unsigned long long>(info.st_size);
  return true;
}

// The open file, as held tells, is the one that path names now.
bool NamedByPath(int fd, const std::string& path, struct stat& held) {
  struct stat named;
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Past the file-size limit a write must fail as on a full disk, so that the message is cut
// back; SIGXFSZ would end the program with the message cut in the file. Once a process.
void IgnoreFileSizeSignal() {
  static const bool xfszIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)xfszIgnored;
}

// An existing file's descriptor taken into file, its padding cut; else closed.
AppendOpen TakeExisting(TextAppender& file, int fd, const std::string& path, bool atOffsets) {
  struct stat info;
  if (!PrepareExisting(fd, info)) {
    ::close(fd);
    return AppendOpen::failed;
  }
  file.fd = fd;
  file.path = path;
  file.atOffsets = atOffsets;
  file.identified = S_ISREG(info.st_mode);
  file.device = file.identified ? static_cast<unsigned long long>(info.st_dev) : 0;
  file.inode = file.identified ? static_cast<unsigned long long>(info.st_ino) : 0;
  return AppendOpen::opened;
}

}  // namespace

AppendOpen OpenForAppend(TextAppender& file, const std::string& dosPath, AppendWrites writes) {
  IgnoreFileSizeSignal();
  file = TextAppender{};
  bool atOffsets = writes == AppendWrites::atOffsets;
  ResolvedPath path;
  const int fd = OpenDosPath(dosPath, WriteFlags(atOffsets), path);
  if (fd >= 0) return TakeExisting(file, fd, path.text, atOffsets);
  return OpenForAppend(file, path, writes);
}

AppendOpen OpenForAppend(TextAppender& file, const ResolvedPath& resolved, AppendWrites writes) {
  IgnoreFileSizeSignal();
  file = TextAppender{};
  const std::string& path = resolved.text;
  if (path.empty()) return AppendOpen::failed;
  bool atOffsets = writes == AppendWrites::atOffsets;
  int fd;
  switch (OpenOrCreateInTurns(path, resolved.missing, atOffsets, fd)) {
    case Opened::existing: return TakeExisting(file, fd, path, atOffsets);
    case Opened::created:
      file.fd = fd;
      file.path = path;
      file.atOffsets = atOffsets;
      return AppendOpen::created;
    case Opened::missing:
    case Opened::failed: break;
  }
  return AppendOpen::failed;
}

namespace {

// Each turn lost means that a reader took a file away meanwhile; runs that wait for the lock
// with it may each lose many turns in a row while it keeps reading, but not for ever.
constexpr int kReaderTurns = 1000;

}  // namespace

NamedLock LockNamedFile(TextAppender& file, FileIdentity& identity, bool& identified) {
  identified = false;
  if (file.fd < 0) return NamedLock::failed;
  NamedLock outcome = NamedLock::same;
  bool padded = false;  // the file opened last existed: its Ctrl-Z padding is cut under the lock
  for (int turn = 0; turn < kReaderTurns; ++turn) {
    (void)LockFile(file.fd);
    struct stat held;
    if (file.path.empty() || NamedByPath(file.fd, file.path, held)) {
      if (padded && !CutAtCtrlZ(file.fd)) break;
      // The look at the path told what the file is, unless a cut has changed its size since.
      identified = file.path.empty() || padded ? IdentifyAppender(file, identity)
                                               : IdentityOf(held, identity);
      return outcome;
    }
    ::flock(file.fd, LOCK_UN);
    int fd;
    // The file in its place writes as this one did, or at its end where it must.
    bool atOffsets = file.atOffsets;
    Opened opened = OpenOrCreateInTurns(file.path, false, atOffsets, fd);
    if (opened == Opened::failed) return NamedLock::failed;
    if (IsFifo(fd)) {
      ::close(fd);
      return NamedLock::failed;
    }
    ::close(file.fd);
    file.fd = fd;
    file.atOffsets = atOffsets;
    file.identified = false;
    padded = opened == Opened::existing;
    outcome = NamedLock::reopened;
  }
  ::flock(file.fd, LOCK_UN);
  return NamedLock::failed;
}

namespace {

// Cuts a failed write back to the size the file had before it.
bool CutBack(int fd, const struct stat& before) {
  if (!S_ISREG(before.st_mode)) return true;  // nothing of a device or pipe can be taken back
  if (InjectedCutBackFailure()) return false;
  return ::ftruncate(fd, before.st_size) == 0;
}

// Appends bytes through a descriptor opened for appending, each write of which goes to the
// file's end. Where the first write takes them all, as it does but on a full disk or at the
// file-size limit, the file is not asked anything; where it takes only some, the offset it
// leaves less what it took is where they began, and a later failure is cut back to there.
AppendResult AppendAtEnd(int fd, std::string_view bytes) {
  const bool injected = InjectedWriteFailure();
  const std::string_view toWrite = injected ? bytes.substr(0, bytes.size() / 2) : bytes;
  off_t began = -1;  // unknown until a first write takes only part of the bytes
  bool failed = injected;
  for (std::size_t taken = 0; taken < toWrite.size();) {
    const ssize_t put = ::write(fd, toWrite.data() + taken, toWrite.size() - taken);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed = true;
      break;
    }
    if (taken == 0 && static_cast<std::size_t>(put) < bytes.size()) {
      const off_t after = ::lseek(fd, 0, SEEK_CUR);
      began = after < 0 ? -2 : after - put;
    }
    taken += static_cast<std::size_t>(put);
  }
  if (!failed) return AppendResult::written;
  if (began == -1) return AppendResult::cutBack;  // not a byte was written
  struct stat info;
  if (::fstat(fd, &info) != 0) return AppendResult::notCutBack;
  if (!S_ISREG(info.st_mode)) return AppendResult::cutBack;
  info.st_size = began;
  return began >= 0 && CutBack(fd, info) ? AppendResult::cutBack : AppendResult::notCutBack;
}

// A descriptor with O_APPEND writes at the end whatever offset a write asks for: the flag goes
// for writes at offsets, and comes back for an append at the end, since a program that takes
// no lock may append between a look at the size and a write there, never within a write
// through O_APPEND.
bool SetWritesAtOffsets(TextAppender& file, bool atOffsets) {
  if (file.atOffsets == atOffsets) return true;
  const int flags = ::fcntl(file.fd, F_GETFL);
  if (flags < 0 ||
      ::fcntl(file.fd, F_SETFL, atOffsets ? flags & ~O_APPEND : flags | O_APPEND) != 0) {
    return false;
  }
  file.atOffsets = atOffsets;
  return true;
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
  if (!SetWritesAtOffsets(file, false)) return AppendResult::cutBack;
  return AppendAtEnd(file.fd, bytes);
}

bool IdentifyAppender(const TextAppender& file, FileIdentity& identity) {
  struct stat info;
  return file.fd >= 0 && ::fstat(file.fd, &info) == 0 && IdentityOf(info, identity);
}

bool ReadAppenderBytes(const TextAppender& file, unsigned long long at, std::size_t count,
                       std::string& bytes) {
  bytes.assign(count, '\0');
  return count == 0 || (file.fd >= 0 && ReadAllAt(file.fd, at, bytes.data(), count));
}

namespace {

constexpr std::size_t kMoveChunk = 1 << 16;

bool WriteAllAt(int fd, unsigned long long at, const char* bytes, std::size_t count) {
  for (std::size_t done = 0; done < count;) {
    ssize_t put = ::pwrite(fd, bytes + done, count - done, static_cast<off_t>(at + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

ssize_t ReadSomeAt(int fd, unsigned long long at, char* out, std::size_t count) {
  ssize_t got;
  do {
    got = ::pread(fd, out, count, static_cast<off_t>(at));
  } while (got < 0 && errno == EINTR);
  return got;
}

}  // namespace

AppendResult AppendInPlace(TextAppender& file, unsigned long long at, std::string_view bytes) {
  struct stat info;
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) return AppendResult::cutBack;
  if (static_cast<unsigned long long>(info.st_size) != at) return AppendResult::grown;
  if (bytes.empty()) return AppendResult::written;
  const unsigned long long end = at + bytes.size();
  // Past the file-size limit or on a device that cannot hold it, nothing is changed.
  if (!SetWritesAtOffsets(file, true) || ::ftruncate(file.fd, static_cast<off_t>(end)) != 0) {
    return AppendResult::cutBack;
  }
  bool written;
  if (InjectedWriteFailure()) {
    (void)WriteAllAt(file.fd, at, bytes.data(), bytes.size() / 2);
    written = false;
  } else {
    written = WriteAllAt(file.fd, at, bytes.data(), bytes.size());
  }
  if (written) return AppendResult::written;
  bool removed = !InjectedCutBackFailure() && RemoveStretch(file, at, bytes.size());
  return removed ? AppendResult::cutBack : AppendResult::notCutBack;
}

bool RemoveStretch(TextAppender& file, unsigned long long at, unsigned long long count) {
  if (file.fd < 0 || !SetWritesAtOffsets(file, true)) return false;
  // Read until the end as it stands at each read, so that what is appended during the move
  // moves too.
  std::string chunk(kMoveChunk, '\0');
  unsigned long long moved = 0;
  for (;;) {
    ssize_t got = ReadSomeAt(file.fd, at + count + moved, chunk.data(), chunk.size());
    if (got < 0) return false;
    if (got == 0) break;
    if (!WriteAllAt(file.fd, at + moved, chunk.data(), static_cast<std::size_t>(got))) {
      return false;
    }
    moved += static_cast<unsigned long long>(got);
  }
  return ::ftruncate(file.fd, static_cast<off_t>(at + moved)) == 0;
}

TextAppender::TextAppender(TextAppender&& other) noexcept { *this = std::move(other); }

TextAppender& TextAppender::operator=(TextAppender&& other) noexcept {
  if (this != &other) {
    CloseAppender(*this);
    fd = std::exchange(other.fd, -1);
    path = std::move(other.path);
    atOffsets = other.atOffsets;
    identified = other.identified;
    device = other.device;
    inode = other.inode;
  }
  return *this;
}

TextAppender::~TextAppender() { CloseAppender(*this); }

void CloseAppender(TextAppender& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

}  // namespace platform
