// SPDX-License-Identifier: GPL-2.0-or-later
// Small files of the working folder: listed by a name prefix, a process's own file kept while
// it runs, and the files that other processes left looked at without trusting them blindly.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Calls each with the name of every entry of folder ("" is the current directory), "." and
// ".." among them, in no order; false when the folder cannot be read whole.
bool ForEachName(const std::string& folder, const std::function<void(std::string_view)>& each);

// The names of the entries of the current directory that begin with prefix, in no order;
// empty when the directory cannot be read.
std::vector<std::string> NamesWithPrefix(std::string_view prefix);

// A small file of this process's own in the working folder: created new (never one that
// exists, never through a symbolic link), readable and writable by this user only, and held
// locked while it is open, so that LookAtLeftFile tells it from one whose process has ended.
// Owns its descriptor: removed and closed by RemoveOwnFile or, at the latest, when it goes
// out of scope; LeaveOwnFile closes it and leaves it for a later look.
struct OwnFile {
  OwnFile() = default;
  OwnFile(OwnFile&& other) noexcept;
  OwnFile& operator=(OwnFile&& other) noexcept;
  ~OwnFile();

  int fd = -1;
  std::string name;
  std::size_t size = 0;  // of what it holds
};

// Creates the file name as an OwnFile; false when a file of that name exists (of whatever
// kind) or it cannot be created, locked or written.
[[nodiscard]] bool CreateOwnFile(OwnFile& file, const std::string& name);

// Replaces what the file holds by bytes, in place; false when that fails.
[[nodiscard]] bool RewriteOwnFile(OwnFile& file, std::string_view bytes);

void RemoveOwnFile(OwnFile& file);
void LeaveOwnFile(OwnFile& file);

// What a file left in the working folder by another process is to this one.
enum class LeftFileKind {
  taken,    // read, and removed or emptied as LeftFile says
  inUse,    // an OwnFile whose process still runs: left alone
  gone,     // removed meanwhile
  foreign,  // not this user's file, or not a file: left alone, why says why
};

enum class Foreign { none, link, notRegular, otherOwner, writableByOthers, unopenable };

struct LeftFile {
  LeftFileKind kind = LeftFileKind::gone;
  Foreign why = Foreign::none;
  std::string bytes;     // what it held, up to the limit
  bool removed = false;  // it is gone
  bool stuck = false;    // it could not be removed, and held something or could not be read
  bool emptied = false;  // stuck, and emptied instead
};

// Looks at the file name that another process left: opened without following a symbolic link
// and without waiting (a FIFO never holds the run), then trusted only when it is a regular
// file owned by this process's user or by root and writable by neither group nor others. A
// trusted file that no process holds locked is read (at most limit bytes) and removed; when it
// cannot be removed and held something, it is emptied instead, when it can be.
LeftFile LookAtLeftFile(const std::string& name, std::size_t limit);

// Removes the file at path; false when it is still there (a file already gone is no failure).
bool RemoveFile(const std::string& path);

// This process's id.
long ProcessId();

}  // namespace platform
