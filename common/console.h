// SPDX-License-Identifier: GPL-2.0-or-later
// The console of the usage screen: clearing it and pausing between pages.
#pragma once

namespace common {

// Writes CR LF FF ESC "[2J" CR when standard output is a terminal; nothing otherwise.
void ClearIfConsole();

// On a terminal: shows " --- MORE --- ", waits for a key and erases the prompt again.
// Returns at once, writing nothing, when standard output is not a terminal.
void MorePrompt();

}  // namespace common
