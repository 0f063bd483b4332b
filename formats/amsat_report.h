// SPDX-License-Identifier: GPL-2.0-or-later
// AMSAT verbose element sets: a record written as the thirteen-line report, and a block of
// thirteen labelled lines read back into a record, both through one table of lines.
//
//   Satellite:       name (the rest of the line)
//   Catalog number:  five digits, more, or the Alpha-5 form
//   Epoch time:      (year - 1900) * 1000 + day as the report writes it (118020.9 for 2018), or
//                    the two-digit year and the day as bulletins print it (18020.9)
//   Element set:     integer ("0  Unknown" in the commented report)
//   Inclination:     degrees        RA of node:      degrees
//   Eccentricity:    real           Arg of perigee:  degrees
//   Mean anomaly:    degrees ("Mean anomoly:" as the report writes it)
//   Mean motion:     rev/day        Decay rate:      rev/day squared, as it stands
//   Epoch rev:       integer        Checksum:        digit weight of the twelve lines above
// A reader matches labels without regard to case; a value is the first word after the colon,
// and whatever follows it (units, the commented report's degrees-minutes-seconds) is left aside.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/keps_set.h"
#include "satdb/sat_record.h"

namespace formats {

// The thirteen lines (without line ends), commented or plain, the last one the checksum of
// the other twelve.
std::vector<std::string> AmsatReportLines(const satdb::SatRecord& record, bool commented);

// The label of line `line` (0 to 12) as a reader looks for it: the words before its colon,
// "Satellite" to "Checksum"; empty for any other line.
std::string_view AmsatLabel(std::size_t line);

// What a line adds to the report's checksum: digits their value, "-" 1 and "+" 2, every other
// character nothing.
std::int32_t LineWeight(std::string_view line);

constexpr std::size_t kAmsatBlockLines = 13;

// True for the first line of a block: the label "Satellite:" (leading blanks allowed).
bool LooksLikeAmsatStart(std::string_view line);

// Reads the block that begins at lines[first] into record (name as given, epochYear the full
// year) and sets used to the number of lines read, 13. The checksum line must give the digit
// weight (LineWeight) of lines 1 to 12 as printed, or of their values alone, with or without
// the name: AmsatReportLines weighs whole lines, bulletins their values.
// False with fault filled when the block cannot be read; used then counts the lines up to the
// one at fault, or those before a line without the expected label, where scanning resumes.
[[nodiscard]] bool ReadAmsatBlock(const std::vector<std::string>& lines, std::size_t first,
                                  satdb::SatRecord& record, std::size_t& used, SetFault& fault);

}  // namespace formats
