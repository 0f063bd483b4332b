// The run log KEPSRV.LOG: one stamped line per event.
#include "common/run_log.h"

#include <string>

#include "common/date_stamp.h"

namespace common {

void LogLine(RunLog& log, std::initializer_list<std::string_view> pieces) {
  std::string line = StampNow(true) + ": ";
  for (std::string_view piece : pieces) line += piece;
  line += "\r\n";
  (void)platform::AppendWhole(log.file, line);
}

void LogEmptyLine(RunLog& log) { (void)platform::AppendWhole(log.file, "\r\n"); }

}  // namespace common
