// SPDX-License-Identifier: GPL-2.0-or-later
// Short strings: the 255-character text values of the system.
#include "common/short_string.h"

#include <utility>

namespace common {

std::string CutShort(std::string_view text) { return std::string(text.substr(0, kShortStringMax)); }

std::string CutShort(std::string&& text) {
  if (text.size() > kShortStringMax) text.resize(kShortStringMax);
  return std::move(text);
}

}  // namespace common
