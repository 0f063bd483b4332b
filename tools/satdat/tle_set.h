// SPDX-License-Identifier: GPL-2.0-or-later
// NASA two-line element sets: the two element lines read into a record.
//
//   line 1  columns  field                  line 2  columns  field
//           1        "1"                            1        "2"
//           3-7      catalog number                 3-7      catalog number
//           10-17    international designator       8-16     inclination
//           19-20    epoch year, two digits         17-25    raan
//           21-32    epoch day and fraction         27-33    eccentricity, point assumed
//           33-43    decay rate (ndot / 2)          34-42    argument of perigee
//           65-      element set number             43-51    mean anomaly
//           last     checksum digit                 52-63    mean motion
//                                                   64-      revolution number
//                                                   last     checksum digit
// The catalog numbers are five digits or the Alpha-5 form. The last field of each line runs
// up to the checksum digit, so the wider lines that KEPSRV writes for an element set of 10000
// or more, or for a revolution number of 100000 or more, read back too.
#pragma once

#include <string>
#include <string_view>

#include "satdb/sat_record.h"
#include "tools/satdat/keps_set.h"

namespace satdat {

// True for a line that begins as element line 1 (or 2): the digit, a blank and a catalog
// number in columns 3 to 7. Such a line belongs to a set whether or not the rest is sound.
bool LooksLikeLine1(std::string_view line);
bool LooksLikeLine2(std::string_view line);

// Reads the two element lines (trailing blanks allowed) into record: every field of the
// record but the name, epochYear the full year. Each line's checksum digit is verified and the
// two catalog numbers must agree. False with fault filled when the set cannot be read; the
// record is then of no meaning.
[[nodiscard]] bool ReadTleLines(std::string_view line1, std::string_view line2,
                                satdb::SatRecord& record, SetFault& fault);

// The name that a set without a name line takes: its international designator (columns 10
// to 17, trimmed), or the catalog number's columns where the designator is blank or is the
// placeholder "0   0" that KEPSRV writes there.
std::string UnnamedSetName(std::string_view line1);

}  // namespace satdat
