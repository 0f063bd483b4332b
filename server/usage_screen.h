// SPDX-License-Identifier: GPL-2.0-or-later
// The screen shown when the program is started without its one parameter.
#pragma once

namespace server {

// Writes the title, the purpose and the default KEPSRV.CFG to standard output, pausing
// between pages on a terminal only. Opens no file.
void ShowUsage();

// The same text in one go, for --help: no clearing and no page prompts, whatever the output.
void PrintUsageText();

// The one line of --version, with its line end.
void PrintVersion();

}  // namespace server
