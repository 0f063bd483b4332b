// The screen shown when the program is started without its one parameter.
#pragma once

namespace server {

// Writes the title, the purpose and the default KEPSRV.CFG to standard output, pausing
// between pages on a terminal only. Opens no file.
void ShowUsage();

}  // namespace server
