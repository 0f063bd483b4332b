// SPDX-License-Identifier: GPL-2.0-or-later
// Text files read line by line, DOS style, with the lone LF that FBB on Linux writes.
#include "platform/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/dos_path.h"

namespace platform {
namespace {

constexpr std::size_t kLineMax = 255;
constexpr std::size_t kBufferSize = 8192;
constexpr char kCtrlZ = 26;

// A read of a regular file comes back short only at the file's end: once it has given as
// many bytes as the file held when it was opened, the end is taken as found, without a
// further read that would give nothing.
void NoteRead(TextReader& file, std::size_t got, std::size_t asked) {
  file.bytesRead += got;
  if (got < asked && file.bytesRead >= file.size) file.allRead = true;
}

// Refills the buffer; false at the end of the text or on a failed read.
bool Fill(TextReader& file) {
  if (file.textEnded) return false;
  if (file.allRead || file.fd < 0) {
    file.textEnded = true;
    return false;
  }
  for (;;) {
    ssize_t got = ::read(file.fd, file.buffer.data(), file.buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.error = errno;
      file.textEnded = true;
      return false;
    }
    if (got == 0) {
      file.textEnded = true;
      return false;
    }
    file.start = 0;
    file.end = static_cast<std::size_t>(got);
    NoteRead(file, file.end, file.buffer.size());
    return true;
  }
}

// The next byte of the text without taking it; -1 at its end.
int Peek(TextReader& file) {
  if (file.start == file.end && !Fill(file)) return -1;
  char c = file.buffer[file.start];
  if (c == kCtrlZ) {
    file.textEnded = true;
    file.start = file.end;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

}  // namespace

namespace {

// The descriptor, opened for reading, taken into file where it is a regular file, else closed.
bool TakeOpened(TextReader& file, int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return false;
  }
  file.fd = fd;
  // A file smaller than the buffer is read into one of its own size and a byte, whose short
  // read ends it: the memory of a whole buffer is neither cleared nor touched for it.
  const auto fits = static_cast<unsigned long long>(kBufferSize - 1);
  file.buffer.resize(info.st_size >= 0 && static_cast<unsigned long long>(info.st_size) < fits
                         ? static_cast<std::size_t>(info.st_size) + 1
                         : kBufferSize);
  file.device = info.st_dev;
  file.inode = info.st_ino;
  file.size = static_cast<unsigned long long>(info.st_size);
  return true;
}

// Without O_NONBLOCK the open of a FIFO waits for a writer that may never come; a regular
// file reads as it would without it.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK;

}  // namespace

bool OpenTextReader(TextReader& file, const std::string& dosPath) {
  ResolvedPath path;
  return OpenTextReader(file, dosPath, path);
}

bool OpenTextReader(TextReader& file, const std::string& dosPath, ResolvedPath& path) {
  file = TextReader{};
  const int fd = OpenDosPath(dosPath, kReadFlags, path);
  return fd >= 0 && TakeOpened(file, fd);
}

bool OpenTextReader(TextReader& file, const ResolvedPath& path) {
  file = TextReader{};
  if (path.text.empty()) return false;
  const int fd = ::open(path.text.c_str(), kReadFlags | O_CLOEXEC);
  return fd >= 0 && TakeOpened(file, fd);
}

// The bytes are added after those held; a read that fails is taken as Fill takes it, once
// the bytes before it have been read.
bool ReadAhead(TextReader& file, std::size_t most) {
  if (file.allRead) return true;
  if (file.textEnded || file.fd < 0) return false;
  std::vector<char>& buffer = file.buffer;
  buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(file.start));
  file.end -= file.start;
  file.start = 0;
  for (;;) {
    if (file.end - file.start > most) return false;
    // The last piece of the size the file had when opened needs room for itself and a byte,
    // whose short read ends it; a file that has grown since is read on a buffer at a time.
    std::size_t room = kBufferSize;
    if (file.bytesRead < file.size && file.size - file.bytesRead < kBufferSize) {
      room = static_cast<std::size_t>(file.size - file.bytesRead) + 1;
    }
    if (buffer.size() - file.end < room) buffer.resize(file.end + room);
    const std::size_t asked = buffer.size() - file.end;
    ssize_t got = ::read(file.fd, buffer.data() + file.end, asked);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;  // read again, it fails where it failed
    if (got == 0) break;
    file.end += static_cast<std::size_t>(got);
    NoteRead(file, static_cast<std::size_t>(got), asked);
    if (file.allRead) break;
  }
  file.allRead = true;
  return true;
}

TextReader LinesAhead(const TextReader& file) {
  TextReader ahead;
  ahead.buffer.assign(file.buffer.begin() + static_cast<std::ptrdiff_t>(file.start),
                      file.buffer.begin() + static_cast<std::ptrdiff_t>(file.end));
  ahead.end = ahead.buffer.size();
  ahead.textEnded = file.textEnded;
  ahead.pendingLf = file.pendingLf;
  ahead.allRead = true;
  ahead.error = file.error;
  return ahead;
}

// The bytes up to the line's end are taken a run at a time: a run ends at a CR, an LF, a
// Ctrl-Z or the end of the bytes held.
LineRead ReadTextLine(TextReader& file, std::string& line) {
  line.clear();
  if (file.pendingLf) {
    file.pendingLf = false;
    if (Peek(file) == '\n') ++file.start;
  }
  if (Peek(file) < 0) return file.error != 0 ? LineRead::failed : LineRead::ended;
  while (Peek(file) >= 0) {
    const char* run = file.buffer.data() + file.start;
    const char* held = file.buffer.data() + file.end;
    const char* stop = run;
    while (stop != held && *stop != '\r' && *stop != '\n' && *stop != kCtrlZ) ++stop;
    const auto length = static_cast<std::size_t>(stop - run);
    line.append(run, std::min(length, kLineMax - line.size()));  // never past kLineMax
    file.start += length;
    if (stop == held || *stop == kCtrlZ) continue;  // Peek takes the next bytes or the end
    ++file.start;
    file.pendingLf = *stop == '\r';
    break;
  }
  return LineRead::line;
}

bool TextEnded(TextReader& file) {
  if (file.pendingLf) {
    file.pendingLf = false;
    if (Peek(file) == '\n') ++file.start;
  }
  return Peek(file) < 0;
}

TextReader::TextReader(TextReader&& other) noexcept { *this = std::move(other); }

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this == &other) return *this;
  CloseTextReader(*this);
  buffer = std::move(other.buffer);
  fd = std::exchange(other.fd, -1);
  start = other.start;
  end = other.end;
  textEnded = other.textEnded;
  pendingLf = other.pendingLf;
  allRead = other.allRead;
  error = other.error;
  device = other.device;
  inode = other.inode;
  size = other.size;
  bytesRead = other.bytesRead;
  return *this;
}

TextReader::~TextReader() { CloseTextReader(*this); }

void CloseTextReader(TextReader& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

bool IsSameFile(const TextReader& file, const ResolvedPath& path) {
  if (file.fd < 0 || path.text.empty() || path.missing) return false;
  if (path.identified) return file.device == path.device && file.inode == path.inode;
  struct stat named;
  if (::stat(path.text.c_str(), &named) != 0) return false;
  return file.device == named.st_dev && file.inode == named.st_ino;
}

bool IsSameFile(const TextReader& file, const TextAppender& other) {
  if (file.fd < 0) return false;
  if (other.identified) return file.device == other.device && file.inode == other.inode;
  FileIdentity held;
  return IdentifyAppender(other, held) && file.device == held.device && file.inode == held.inode;
}

bool IsSameFile(const TextReader& file, const std::string& dosPath) {
  std::string path = ResolveDosPath(dosPath);
  struct stat open, named;
  if (file.fd < 0 || path.empty() || ::fstat(file.fd, &open) != 0) return false;
  if (::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace platform
