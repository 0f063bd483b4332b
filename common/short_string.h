// SPDX-License-Identifier: GPL-2.0-or-later
// Short strings: the 255-character text values of the system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// The longest text a Short string holds; longer joins are cut to it.
constexpr std::size_t kShortStringMax = 255;

// Returns text cut to its first 255 characters.
std::string CutShort(std::string_view text);

// The same for a text of its own, cut where it stands.
std::string CutShort(std::string&& text);

}  // namespace common
