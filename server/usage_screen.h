// SPDX-License-Identifier: GPL-2.0-or-later
// The screen shown when the program is started without its one parameter.
#pragma once

namespace server {

// Writes the title, the purpose and the default KEPSRV.CFG to standard output, pausing
// between pages on a terminal only. Opens no file.
void ShowUsage();

// For --help: the usage lines (the program's four forms), then the usage screen's text in one
// go, with no clearing and no page prompts, whatever the output.
void PrintUsageText();

// The one line of --version, with its line end.
void PrintVersion();

}  // namespace server
