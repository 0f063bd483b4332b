// The import file as the server writes it: messages built in memory and appended whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_appender.h"

namespace bbs {

// The import file open for appending and the message being built. A message reaches the
// file whole, in one append, or not at all.
struct ReplyWriter {
  platform::TextAppender file;
  std::string message;  // the lines of the message being built, each ending in CR LF
};

// Adds one line and its CR LF to the message being built. A byte 26 (Ctrl-Z), which would
// end the text of the import file for the BBS, is written as a blank.
void WriteLine(ReplyWriter& writer, std::string_view text);

// Adds the pieces one after the other as one line, with no cut at 255 characters.
void WritePieces(ReplyWriter& writer, std::string_view first, std::string_view second);

// Adds each line with WriteLine and its length plus 2 to replySize, which stops at its largest
// value rather than wrap.
void WriteCountedLines(ReplyWriter& writer, const std::vector<std::string>& lines,
                       std::int32_t& replySize);

// Appends the message built so far to the import file in one write and starts a new one.
// On a failed or short write the file is cut back to its size before, and false is returned.
[[nodiscard]] bool SendMessage(ReplyWriter& writer);

}  // namespace bbs
