// SPDX-License-Identifier: GPL-2.0-or-later
// The run log KEPSRV.LOG: one stamped line per event, held in memory until the next message
// is sent and appended to the file in one locked write.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/text_appender.h"

namespace common {

// Its lines are flushed and its file closed by CloseRunLog or, at the latest, when the log
// goes out of scope, once either way.
struct RunLog {
  RunLog() = default;
  RunLog(RunLog&&) = default;
  RunLog& operator=(RunLog&&) = default;
  ~RunLog();

  platform::TextAppender file;
  std::string pending;  // whole lines logged since the last append to the file
};

// Adds the stamp, ": ", the pieces one after the other (never cut, each control byte
// written as a blank, see BlankControlBytes) and CR LF to the pending lines; past 64 KiB of
// them they are appended at once, so that memory stays bounded.
void LogLine(RunLog& log, std::initializer_list<std::string_view> pieces);

// Adds an empty line, which opens each run's lines.
void LogEmptyLine(RunLog& log);

// Appends the pending lines to the file in one locked write (see AppendWhole). Called before
// each message is written to the import file, so that the log never lags behind it by more
// than the line that tells of that message.
void FlushLog(RunLog& log);

// Flushes the pending lines and closes the file.
void CloseRunLog(RunLog& log);

}  // namespace common
