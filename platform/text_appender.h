// Text files opened for appending, DOS style: a Ctrl-Z among the last 128 bytes ends the text.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct TextAppender {
  int fd = -1;
};

enum class AppendOpen {
  opened,   // an existing file, cut at a Ctrl-Z in its last 128 bytes
  created,  // there was no file of that name; an empty one was created
  failed,   // the file exists but cannot be appended to (a FIFO included), or cannot be created
};

// Opens the file at dosPath (see ResolveDosPath) for appending. A file is created only where
// none exists: an existing file that cannot be opened is left as it is and reported as failed.
[[nodiscard]] AppendOpen OpenForAppend(TextAppender& file, const std::string& dosPath);

// Appends bytes in one write at the file's end, holding an exclusive lock on the file so that
// two runs never interleave. A failed or short write is cut back to the size the file had
// before, and false is returned.
[[nodiscard]] bool AppendWhole(TextAppender& file, std::string_view bytes);

void CloseAppender(TextAppender& file);

}  // namespace platform
