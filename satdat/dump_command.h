// SPDX-License-Identifier: GPL-2.0-or-later
// satdat dump: every record of a database as a table, NASA sets or AMSAT reports.
#pragma once

#include <string>
#include <vector>

namespace satdat {

// satdat dump [--format table|tle|amsat] [--plain] DB (args are the words after "dump").
// Returns kExitOk, kExitBadInput when DB cannot be read or holds a record without a name or
// a partial record (shown as such), or kExitUsage for wrong arguments.
int RunDump(const std::vector<std::string>& args);

}  // namespace satdat
