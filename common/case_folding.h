// SPDX-License-Identifier: GPL-2.0-or-later
// Upper-casing in code page 437: the ASCII letters and seven accented small letters.
#pragma once

#include <string>

namespace common {

// a-z become A-Z; 129, 130, 132, 135, 145, 148 and 164 become 154, 144, 142, 128, 146, 153
// and 165; every other byte is returned unchanged.
unsigned char UpCaseChar(unsigned char c);

// Each character through UpCaseChar; the length does not change.
std::string UpCaseStr(std::string text);

}  // namespace common
