// SPDX-License-Identifier: GPL-2.0-or-later
// Text files read line by line, DOS style, with the lone LF that FBB on Linux writes.
//
// A line ends at CR (an LF right after it is skipped) or at a lone LF; Ctrl-Z (26) ends the
// text as the physical end does; of a longer line the first 255 characters are kept and the
// rest of the line is skipped; reading past the end yields empty lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/text_appender.h"

namespace platform {

// Owns its descriptor: it is closed by CloseTextReader or, at the latest, when the reader
// goes out of scope, once either way.
struct TextReader {
  TextReader() = default;
  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;
  ~TextReader();

  int fd = -1;
  std::vector<char> buffer;  // 8192 bytes (a smaller file's size and one), or the whole rest
                             // of the file (see ReadAhead)
  std::size_t start = 0;     // next unread byte in buffer
  std::size_t end = 0;       // bytes held in buffer
  bool textEnded = false;    // the physical end or a Ctrl-Z was reached
  bool pendingLf = false;    // the last line ended at a CR whose LF may follow
  bool allRead = false;      // the file's every byte is in buffer: nothing more is read
  int error = 0;             // errno of a failed read, 0 when none
  // The file as it was when opened, from the one look at it then.
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  unsigned long long bytesRead = 0;  // read from the descriptor so far
};

// Opens the file at dosPath (see OpenDosPath: as written first, resolved only where that
// fails) for reading. False when it cannot be opened or is not a regular file.
[[nodiscard]] bool OpenTextReader(TextReader& file, const std::string& dosPath);

// The same, path set to where it was opened (see OpenDosPath), the path it resolved once.
[[nodiscard]] bool OpenTextReader(TextReader& file, const std::string& dosPath, ResolvedPath& path);

// The same for a path resolved once.
[[nodiscard]] bool OpenTextReader(TextReader& file, const ResolvedPath& path);

// Reads the rest of the file into memory, so that its lines can be looked at before they are
// read (see LinesAhead) and the file is read once: true once every byte is held, false when
// the file holds more than most bytes beyond what was read, or a read fails. The lines read
// afterwards are those that reading on would give, the failure of a read at its place.
[[nodiscard]] bool ReadAhead(TextReader& file, std::size_t most);

// A reader of the lines that file, every byte of it held (ReadAhead true), has still to give,
// with no descriptor: reading it changes nothing of file.
TextReader LinesAhead(const TextReader& file);

enum class LineRead {
  line,    // a line was read (possibly empty)
  ended,   // the text had ended before this read; the line is empty
  failed,  // the read failed; the line is empty and file.error holds errno
};

// Reads the next line, without its line end, into line.
LineRead ReadTextLine(TextReader& file, std::string& line);

// True once a read has found the end of the text (the physical end or a Ctrl-Z) with nothing
// left of it to read.
bool TextEnded(TextReader& file);

void CloseTextReader(TextReader& file);

// True when dosPath (see ResolveDosPath) names the file that is open in file, by device and
// inode, whatever the spelling or link. False when either cannot be looked at.
bool IsSameFile(const TextReader& file, const std::string& dosPath);

// The same for a path resolved once: what its resolution found of it where that tells (see
// ResolvedPath), else one look at the path; none at the open file.
bool IsSameFile(const TextReader& file, const ResolvedPath& path);

// True when other holds the file that is open in file, by device and inode: from the look
// taken when other opened it where there was one, else from one look at its descriptor.
bool IsSameFile(const TextReader& file, const TextAppender& other);

}  // namespace platform
