// SPDX-License-Identifier: GPL-2.0-or-later
// AMSAT verbose element sets: the thirteen labelled lines read into a record.
//
//   Satellite:       name (the rest of the line)
//   Catalog number:  five digits, more, or the Alpha-5 form
//   Epoch time:      (year - 1900) * 1000 + day as KEPSRV writes it (118020.9 for 2018), or the
//                    two-digit year and the day as bulletins print it (18020.9)
//   Element set:     integer ("0  Unknown" in KEPSRV's commented form)
//   Inclination:     degrees        RA of node:      degrees
//   Eccentricity:    real           Arg of perigee:  degrees
//   Mean anomaly:    degrees ("Mean anomoly:" as KEPSRV writes it)
//   Mean motion:     rev/day        Decay rate:      rev/day squared, as it stands
//   Epoch rev:       integer        Checksum:        digit weight of the twelve lines above
// Labels are matched without regard to case; a value is the first word after the colon, and
// whatever follows it (units, KEPSRV's degrees-minutes-seconds annotations) is left aside.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "satdb/sat_record.h"
#include "tools/satdat/keps_set.h"

namespace satdat {

constexpr std::size_t kAmsatBlockLines = 13;

// True for the first line of a block: the label "Satellite:" (leading blanks allowed).
bool LooksLikeAmsatStart(std::string_view line);

// Reads the block that begins at lines[first] into record (name as given, epochYear the full
// year) and sets used to the number of lines read, 13. The checksum line must give the digit
// weight (digits their value, "-" 1, "+" 2) of lines 1 to 12 as printed, or of their values
// alone, with or without the name: KEPSRV weighs whole lines, bulletins their values.
// False with fault filled when the block cannot be read; used then counts the lines up to the
// one at fault, or those before a line without the expected label, where scanning resumes.
[[nodiscard]] bool ReadAmsatBlock(const std::vector<std::string>& lines, std::size_t first,
                                  satdb::SatRecord& record, std::size_t& used, SetFault& fault);

}  // namespace satdat
