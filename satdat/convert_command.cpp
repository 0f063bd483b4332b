// SPDX-License-Identifier: GPL-2.0-or-later
// satdat convert-linfbb64: the 150-byte file of the 64-bit Linux updater in the 138-byte layout.
#include "satdat/convert_command.h"

#include <cstdint>

#include "platform/terminal.h"
#include "platform/whole_file.h"
#include "satdat/command_line.h"
#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdat {
namespace {

// Reads IN, converts it in memory and writes OUT, each step only once the one before it has
// succeeded; a failed step prints its reason and ends the command with kExitBadInput. OUT is
// touched by the last step alone, when all of IN has been read and converted, which is why both
// may name one file.
constexpr char kHelp[] =
    "usage: satdat convert-linfbb64 IN OUT\n"
    "\n"
    "The BBS's updater built for 64-bit Linux writes 150-byte records, three of their\n"
    "integers (revolution, last update, catalog number) widened to 64 bits. Writes IN's\n"
    "records to OUT in the 138-byte layout of the BBS on DOS, every field in its place\n"
    "(KEPSRV reads both layouts). OUT may be IN. Nothing is written when IN's size is no\n"
    "multiple of 150 or a value does not fit 32 bits.\n";

constexpr char kCommand[] = "convert-linfbb64";

int Convert(const std::string& in, const std::string& out) {
  std::vector<std::uint8_t> wide, narrow;
  std::string reason;
  if (!platform::ReadWholeFile(in, wide, reason)) {
    platform::PrintError(std::string("satdat ") + kCommand + ": cannot read " + in + ": " + reason);
    return kExitBadInput;
  }
  // The reason here concerns the content of IN, so the message begins with that path, and it adds
  // that OUT was left alone.
  if (!satdb::ConvertLinux64File(wide, narrow, reason)) {
    platform::PrintError(in + ": " + reason + "; " + out + " not written");
    return kExitBadInput;
  }
  if (!platform::ReplaceFile(out, narrow, reason)) {
    platform::PrintError(std::string("satdat ") + kCommand + ": cannot write " + out + ": " +
                         reason);
    return kExitBadInput;
  }
  // Counted from the converted bytes: an IN of 300 bytes becomes 276, and 276 / 138 gives 2
  // records.
  platform::PrintLines(
      {out + ": " + std::to_string(narrow.size() / satdb::kRecordSize) + " records converted"});
  return kExitOk;
}

}  // namespace

int RunConvertLinFbb64(const std::vector<std::string>& args) {
  CommandLine line;
  int exitCode = kExitOk;
  // With no known options, "-x" is an error here, while -h, --help and "--" still work.
  if (!StartCommand(kCommand, args, {}, kHelp, line, exitCode)) return exitCode;
  // Checked after StartCommand, so that --help needs no operands.
  if (line.operands.size() != 2) return UsageError(kCommand, "give IN and OUT");
  return Convert(line.operands[0], line.operands[1]);
}

}  // namespace satdat
