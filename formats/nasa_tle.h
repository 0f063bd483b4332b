// SPDX-License-Identifier: GPL-2.0-or-later
// NASA two-line element sets: a record written as a name line and the two element lines, and
// the two element lines read back into a record, both through one table of columns.
//
// The catalog numbers are five digits or the Alpha-5 form. The last field of each line runs
// up to the checksum digit, so the wider lines written for an element set of 10000 or more, or
// for a revolution number of 100000 or more, read back too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/keps_set.h"
#include "satdb/sat_record.h"

namespace formats {

// The largest catalog number that the two-line format holds (Z9999 in the Alpha-5 form).
constexpr std::int32_t kLargestTleCatalog = 339999;

// The name line and element lines 1 and 2 (without line ends), each element line ending in
// its modulo-10 checksum digit. A catalog number above kLargestTleCatalog has no two-line
// form: the one line "NAME: catalog number N does not fit the two-line format; send -A for
// these elements." stands for the three.
std::vector<std::string> NasaTleLines(const satdb::SatRecord& record);

// The modulo-10 two-line checksum of text: digits add their value, "-" adds 1.
int TleChecksum(const std::string& text);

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
// placeholder "0   0" that NasaTleLines writes there.
std::string UnnamedSetName(std::string_view line1);

}  // namespace formats
