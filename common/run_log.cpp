// SPDX-License-Identifier: GPL-2.0-or-later
// The run log KEPSRV.LOG: one stamped line per event, kept and appended in one write.
#include "common/run_log.h"

#include <cstring>

#include "common/control_bytes.h"
#include "common/date_stamp.h"

namespace common {
namespace {

// A message of a million lines logs tens of megabytes; past this much the lines pending so far
// go to the file, which keeps memory small and costs one write per 64 KiB.
constexpr std::size_t kPendingMax = 65536;

void PendingGrew(RunLog& log) {
  if (log.pending.size() >= kPendingMax) FlushLog(log);
}

// Adds text to the pending lines with each control byte written as a blank.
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
  std::size_t at = log.pending.size();
  log.pending.resize(at + length);
  char* out = PutBytes(log.pending.data() + at, stamp);
  out = PutBytes(out, ": ");
  for (std::string_view piece : pieces) out = PutText(out, piece);
  PutBytes(out, "\r\n");
  PendingGrew(log);
}

void LogEmptyLine(RunLog& log) {
  log.pending += "\r\n";
  PendingGrew(log);
}

void FlushLog(RunLog& log) {
  (void)platform::AppendWhole(log.file, log.pending);
  log.pending.clear();
}

RunLog::~RunLog() {
  if (file.fd >= 0) CloseRunLog(*this);
}

void CloseRunLog(RunLog& log) {
  FlushLog(log);
  platform::CloseAppender(log.file);
}

}  // namespace common
