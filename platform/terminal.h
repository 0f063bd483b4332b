// SPDX-License-Identifier: GPL-2.0-or-later
// Standard output, standard error and the terminal's keyboard.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when standard output is a terminal. Files, pipes, the null device and other character
// devices count as redirected.
bool StdoutIsTerminal();

// Writes bytes to standard output and flushes them.
void WriteStdout(std::string_view bytes);

// Each line and an LF to standard output, in one write.
void PrintLines(const std::vector<std::string>& lines);

// One line and an LF to standard error.
void PrintError(std::string_view text);

// Reads one key from the terminal, raw and without echo. An escape sequence (a cursor or
// function key) is consumed whole and gives 0. Ctrl-C ends the program with exit code 255,
// the terminal restored as it was. Returns 0 too when there is no terminal to read.
unsigned char ReadTerminalKey();

}  // namespace platform
