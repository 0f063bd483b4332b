// SPDX-License-Identifier: GPL-2.0-or-later
// satdat import: a database built from keps text, optionally merged with an older one.
#pragma once

#include <string>
#include <vector>

namespace satdat {

// satdat import -o OUT [--merge DB] FILE... (args are the words after "import"). Returns
// kExitOk when every set of every file was read and OUT was written; kExitBadInput when a
// file, a set or DB was bad (OUT is still written from the good sets, unless no set was good
// or DB could not be read whole); kExitUsage for wrong arguments.
int RunImport(const std::vector<std::string>& args);

}  // namespace satdat
