// SPDX-License-Identifier: GPL-2.0-or-later
// Short strings: the 255-character text values of the system.
#include "common/short_string.h"

namespace common {

std::string CutShort(std::string_view text) { return std::string(text.substr(0, kShortStringMax)); }

}  // namespace common
