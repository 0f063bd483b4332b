// SPDX-License-Identifier: GPL-2.0-or-later
// The run log KEPSRV.LOG: one stamped line per event.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/text_appender.h"

namespace common {

struct RunLog {
  platform::TextAppender file;
};

// Appends the stamp, ": ", the pieces one after the other (never cut, each control byte
// written as a blank, see BlankControlBytes) and CR LF.
void LogLine(RunLog& log, std::initializer_list<std::string_view> pieces);

// Appends an empty line, which opens each run's lines.
void LogEmptyLine(RunLog& log);

}  // namespace common
