// SPDX-License-Identifier: GPL-2.0-or-later
// The control-byte rule of every line written to the run log and to the import file.
#pragma once

#include <string>
#include <string_view>

namespace common {

// True for the bytes 0 to 31 other than the tab (9), and for 127. Read by the BBS, a NUL or
// a Ctrl-Z ends a line where it stands and a CR or LF starts a new one, so that the rest of a
// stranger's line could pass for a header of its own.
bool IsControlByte(unsigned char c);

// The text with each control byte written as a blank; its length is unchanged. This is the
// whole rule for a line of the run log, and the first rule for a line of the import file.
// The BBS never reads the run log as commands (only the sysop reads it), so its lines are
// not wrapped to the BBS's pieces of 79 bytes as the import file's are.
std::string BlankControlBytes(std::string_view text);

}  // namespace common
