// SPDX-License-Identifier: GPL-2.0-or-later
// Text files opened for appending, DOS style: the Ctrl-Z bytes that end a file are cut off.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_path.h"

namespace platform {

// Owns its descriptor: it is closed by CloseAppender or, at the latest, when the appender
// goes out of scope, once either way.
struct TextAppender {
  TextAppender() = default;
  TextAppender(TextAppender&& other) noexcept;
  TextAppender& operator=(TextAppender&& other) noexcept;
  ~TextAppender();

  int fd = -1;
  std::string path;        // the path it was opened at, resolved
  bool atOffsets = false;  // its descriptor writes where it is told (see AppendInPlace)
  // The file as the look at it when it was opened found it, where there was one (a regular
  // file that existed); false for a file created, and once another file is opened in its place.
  bool identified = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
};

enum class AppendOpen {
  opened,   // an existing file, the run of Ctrl-Z bytes at its very end cut off
  created,  // there was no file of that name; an empty one was created
  failed,   // the file exists but cannot be appended to (a FIFO included), or cannot be created
};

// How the descriptor writes: atEnd with O_APPEND, every write at the file's end as it stands
// then; atOffsets where it is told, for a file whose appends go into a stretch made first
// (AppendInPlace), which AppendLocked and AppendWhole still append to at its end. A file that
// the system lets be written only at its end (append-only) is opened atEnd in any case.
enum class AppendWrites { atEnd, atOffsets };

// Opens the file at dosPath for appending: as written first, resolved only where that fails
// (see OpenDosPath). A file is created only where none exists, and never emptied: an
// existing file that cannot be opened is left as it is and reported as failed. Runs that open
// a missing file at the same moment all succeed, one of them reporting created. The Ctrl-Z
// bytes that end an existing file (a DOS program's padding) are cut off; a Ctrl-Z followed by
// anything else is text and stays.
[[nodiscard]] AppendOpen OpenForAppend(TextAppender& file, const std::string& dosPath,
                                       AppendWrites writes = AppendWrites::atEnd);

// The same for a path resolved once; one that its resolution found missing is created first,
// and opened as it exists only where another run created it meanwhile.
[[nodiscard]] AppendOpen OpenForAppend(TextAppender& file, const ResolvedPath& path,
                                       AppendWrites writes = AppendWrites::atEnd);

enum class AppendResult {
  written,     // every byte is in the file
  cutBack,     // the write failed; the file has its size of before again
  notCutBack,  // the write failed and the file could not be cut back: part of it may stay
  grown,       // (AppendInPlace) the file is no longer of the size given: nothing was written
};

// Appends bytes in one write at the file's end, holding an exclusive lock on the file so that
// two runs never interleave. A failed or short write is cut back to the size the file had
// before.
[[nodiscard]] AppendResult AppendWhole(TextAppender& file, std::string_view bytes);

// The exclusive lock that AppendWhole holds, for a caller that does more under it; every
// run appending to the file takes it. Unlock releases it (a killed process's lock goes too).
void LockAppender(TextAppender& file);
void UnlockAppender(TextAppender& file);

enum class NamedLock {
  same,      // the path still names the file that was open: it is locked
  reopened,  // the path names another file now, or none: that one, opened or created, is locked
  failed,    // the path names another file, or none, that cannot be opened: nothing is locked
};

// Which file is open, and its size: the same device and inode is the same file.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
};

// The lock of LockAppender taken on the file that the appender's path names now. A reader
// may take the lock, read the file and remove it before this run's turn comes: the file that
// was open is then gone, and whatever is appended to it is never read. So once the lock is
// held the path is looked at again (the same device and inode is the same file); when it
// names another file, or none, that one is opened or created as OpenForAppend does, its
// Ctrl-Z padding cut, and locked in its stead, as often as a reader takes it away meanwhile.
// What the file locked is comes from that same look, as IdentifyAppender tells it:
// identified is false where nothing is locked or it is no regular file.
[[nodiscard]] NamedLock LockNamedFile(TextAppender& file, FileIdentity& identity, bool& identified);

// AppendWhole for a caller that holds the lock. A descriptor that writes at offsets is set to
// write at the end first (until AppendInPlace or RemoveStretch sets it back).
[[nodiscard]] AppendResult AppendLocked(TextAppender& file, std::string_view bytes);

// Which file is open, as LockNamedFile tells it. False when the file is not a regular file or
// cannot be asked.
[[nodiscard]] bool IdentifyAppender(const TextAppender& file, FileIdentity& identity);

// The count bytes of the file from offset at, read into bytes; false when they cannot all be
// read (the file is shorter).
[[nodiscard]] bool ReadAppenderBytes(const TextAppender& file, unsigned long long at,
                                     std::size_t count, std::string& bytes);

// AppendLocked for bytes whose place must be known should the process be killed while it
// writes them. The file, of size at, is first made longer by the bytes' length, the new
// stretch NUL bytes, so that whatever a program that takes no lock appends meanwhile goes
// after it; then the bytes are written into the stretch. A process killed in between leaves
// the stretch whole, its unwritten end NUL bytes, for RemoveStretch. A failed write removes
// the stretch the same way. When the file is no longer of size at (such a program appended
// since it was asked), nothing is done: grown.
[[nodiscard]] AppendResult AppendInPlace(TextAppender& file, unsigned long long at,
                                         std::string_view bytes);

// Removes the count bytes at offset at, moving every byte after them down to at; false when
// that fails (the file may then hold some of the bytes moved twice).
[[nodiscard]] bool RemoveStretch(TextAppender& file, unsigned long long at,
                                 unsigned long long count);

void CloseAppender(TextAppender& file);

}  // namespace platform
