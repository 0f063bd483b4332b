// SPDX-License-Identifier: GPL-2.0-or-later
// Standard output and the terminal's keyboard.
#pragma once

#include <string_view>

namespace platform {

// True when standard output is a terminal. Files, pipes, the null device and other character
// devices count as redirected.
bool StdoutIsTerminal();

// Writes bytes to standard output and flushes them.
void WriteStdout(std::string_view bytes);

// Reads one key from the terminal, raw and without echo. An escape sequence (a cursor or
// function key) is consumed whole and gives 0. Ctrl-C ends the program with exit code 255,
// the terminal restored as it was. Returns 0 too when there is no terminal to read.
unsigned char ReadTerminalKey();

}  // namespace platform
