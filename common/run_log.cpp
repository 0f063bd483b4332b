// SPDX-License-Identifier: GPL-2.0-or-later
// The run log KEPSRV.LOG: one stamped line per event.
#include "common/run_log.h"

#include <string>

#include "common/control_bytes.h"
#include "common/date_stamp.h"

namespace common {

void LogLine(RunLog& log, std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  std::string line = StampNow(true) + ": " + BlankControlBytes(text) + "\r\n";
  (void)platform::AppendWhole(log.file, line);
}

void LogEmptyLine(RunLog& log) { (void)platform::AppendWhole(log.file, "\r\n"); }

}  // namespace common
