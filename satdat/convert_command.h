// SPDX-License-Identifier: GPL-2.0-or-later
// satdat convert-linfbb64: the 150-byte file of the 64-bit Linux updater in the 138-byte layout.
#pragma once

#include <string>
#include <vector>

namespace satdat {

// satdat convert-linfbb64 IN OUT (args are the words after the command's name). Returns
// kExitOk when OUT was written, kExitBadInput when IN cannot be read or converted (OUT is
// then not written), kExitUsage for wrong arguments.
int RunConvertLinFbb64(const std::vector<std::string>& args);

}  // namespace satdat
