// SPDX-License-Identifier: GPL-2.0-or-later
// The run log KEPSRV.LOG: one stamped line per event, held and appended in one write.
#include "common/run_log.h"

#include <cstring>

#include "common/control_bytes.h"
#include "common/date_stamp.h"

namespace common {
namespace {

// A message of a million lines logs tens of megabytes; past this much the lines held so far
// go to the file, which keeps memory small and costs one write per 64 KiB.
constexpr std::size_t kHeldMax = 65536;

void HeldGrew(RunLog& log) {
  if (log.held.size() >= kHeldMax) FlushLog(log);
}

// Adds text to the held lines with each control byte written as a blank.
char* PutText(char* out, std::string_view text) {
  for (char c : text) *out++ = IsControlByte(static_cast<unsigned char>(c)) ? ' ' : c;
  return out;
}

char* PutBytes(char* out, std::string_view bytes) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

}  // namespace

void LogLine(RunLog& log, std::initializer_list<std::string_view> pieces) {
  const std::string& stamp = CurrentStamp();
  std::size_t length = stamp.size() + 4;
  for (std::string_view piece : pieces) length += piece.size();
  std::size_t at = log.held.size();
  log.held.resize(at + length);
  char* out = PutBytes(log.held.data() + at, stamp);
  out = PutBytes(out, ": ");
  for (std::string_view piece : pieces) out = PutText(out, piece);
  PutBytes(out, "\r\n");
  HeldGrew(log);
}

void LogEmptyLine(RunLog& log) {
  log.held += "\r\n";
  HeldGrew(log);
}

void FlushLog(RunLog& log) {
  (void)platform::AppendWhole(log.file, log.held);
  log.held.clear();
}

void CloseRunLog(RunLog& log) {
  FlushLog(log);
  platform::CloseAppender(log.file);
}

}  // namespace common
