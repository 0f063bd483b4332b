// SPDX-License-Identifier: GPL-2.0-or-later
// Whole files: read at once, replaced at once through a new file renamed into place.
#include "platform/whole_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor_io.h"
#include "platform/text_reader.h"

namespace platform {
namespace {

// Content and errors travel through the output parameters: the result is false on failure, and
// reason then holds a short text made from errno or from a fresh stat of the path. Replacing a
// file runs in a fixed order: create a temporary, write it, set its mode, fsync, close, rename.
// The target's name is touched only by that last step, so a failure before it leaves the old file
// in place.
std::string Reason(int error) { return std::strerror(error); }

// Why path cannot be read as a regular file.
std::string WhyUnreadable(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return Reason(errno);
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  // stat sees a regular file here, so the failed open is put down to permissions.
  return Reason(EACCES);
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t ModeFor(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
  // umask can only be read by setting it, so the old value is put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // With a umask of 022 this gives 0644.
  return 0666 & ~mask;
}

// Root replacing a file of another owner (the BBS's, say) keeps its owner and group; anyone
// else's new file is their own, as it cannot be given away.
bool KeepOwner(int fd, const std::string& path) {
  struct stat info;
  if (::geteuid() != 0 || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return true;
  return ::fchown(fd, info.st_uid, info.st_gid) == 0;
}

// The longest part of path's name that the new file's name holds, within NAME_MAX.
constexpr std::size_t kNameInTemporary = 200;

// ".replacing-NAME-": the beginning of the new file's name.
std::string TemporaryPrefix(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return ".replacing-" + name.substr(0, kNameInTemporary) + "-";
}

// Removes the new file that a killed run left in folder under name: only a regular file of
// this user (any, for root) that no running writer holds locked.
void RemoveLeftover(const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info;
  bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              (info.st_uid == ::geteuid() || ::geteuid() == 0);
  if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(fd);
}

void RemoveLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  for (const std::string& name : names) RemoveLeftover(folder, name);
}

// The new file's content, mode and disk blocks; errno tells why when false.
bool FillTemporary(int fd, const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteAll(fd, bytes.data(), bytes.size()) && ::fchmod(fd, ModeFor(path)) == 0 &&
         KeepOwner(fd, path) && ::fsync(fd) == 0;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  reason.clear();
  // Without O_NONBLOCK the open of a FIFO would wait for a writer; a regular file reads alike.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0 && errno == ENOENT) {
    reason = Reason(ENOENT);  // a look at a file that is not there tells nothing more
    return false;
  }
  struct stat info;
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (fd >= 0) ::close(fd);
    reason = WhyUnreadable(path);
    return false;
  }
  if (!ReadAll(fd, bytes)) reason = Reason(errno);
  ::close(fd);
  return reason.empty();
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string& reason) {
  lines.clear();
  TextReader file;
  if (!OpenTextReader(file, path)) {
    reason = WhyUnreadable(path);
    return false;
  }
  std::string line;
  LineRead read;
  while ((read = ReadTextLine(file, line)) == LineRead::line) {
    // Lines read before a failure stay in lines.
    lines.push_back(line);
  }
  if (read == LineRead::failed) reason = Reason(file.error);
  CloseTextReader(file);
  return read != LineRead::failed;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes,
                 std::string& reason) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    reason = "it is a folder";
    return false;
  }
  std::string prefix = TemporaryPrefix(path);
  RemoveLeftovers(FolderOf(path), prefix);
  std::string temporary = FolderOf(path) + "/" + prefix + "XXXXXX";
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot create a file in " + FolderOf(path) + ": " + Reason(errno);
    return false;
  }
  // Held until the file is renamed or removed: a later run leaves a locked file alone.
  (void)::flock(fd, LOCK_EX);  // where the file system has no locks, the file is written still
  bool written = FillTemporary(fd, path, bytes);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) error = errno;
  ::unlink(temporary.c_str());
  reason = Reason(error);
  return false;
}

}  // namespace platform
