// SPDX-License-Identifier: GPL-2.0-or-later
// The console of the usage screen: clearing it and pausing between pages.
#include "common/console.h"

#include <string_view>

#include "platform/terminal.h"

namespace common {
namespace {

constexpr std::string_view kClearScreen = "\r\n\f\x1b[2J\r";
constexpr std::string_view kPagePrompt = " --- MORE --- ";
constexpr std::string_view kEraseUnit = "\b \b";

}  // namespace

void ClearIfConsole() {
  if (!platform::StdoutIsTerminal()) return;
  platform::WriteStdout(kClearScreen);
}

void MorePrompt() {
  if (!platform::StdoutIsTerminal()) return;
  platform::WriteStdout(kPagePrompt);
  (void)platform::ReadTerminalKey();
  for (std::size_t i = 0; i < kPagePrompt.size(); ++i) platform::WriteStdout(kEraseUnit);
}

}  // namespace common
