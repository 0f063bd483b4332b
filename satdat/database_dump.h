// SPDX-License-Identifier: GPL-2.0-or-later
// Every record of a database as text: a table of its fields, NASA sets or AMSAT reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "satdb/record_layout.h"

namespace satdat {

enum class DumpFormat {
  table,  // a heading, then one line a record: its number (from 1) and every field
  tle,    // the name line and the two element lines of KEPSRV's '-N' answer
  amsat,  // KEPSRV's AMSAT report, commented or plain, an empty line after each
};

struct DumpText {
  std::vector<std::string> lines;  // without line ends
  // One line for each record that is not a sound record: one without a name (KEPSRV's
  // searches end there) or a partial record at the end. The table also shows them in their
  // place; the element formats leave them out.
  std::vector<std::string> defects;
};

// The records of bytes, a file of records of the layout, read as KEPSRV reads them (names
// upper-cased, a year below 1900 counted from 1900).
DumpText DumpDatabase(const std::vector<std::uint8_t>& bytes, const satdb::RecordLayout& layout,
                      DumpFormat format, bool commented);

}  // namespace satdat
