// SPDX-License-Identifier: GPL-2.0-or-later
// The control-byte rule of every line written to the run log and to the import file.
#include "common/control_bytes.h"

namespace common {

bool IsControlByte(unsigned char c) { return (c < 32 && c != '\t') || c == 127; }

std::string BlankControlBytes(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (IsControlByte(static_cast<unsigned char>(c))) c = ' ';
  }
  return safe;
}

}  // namespace common
