// SPDX-License-Identifier: GPL-2.0-or-later
// One element set read from keps text, and what was wrong with one that could not be read.
#pragma once

#include <cstddef>
#include <string>

#include "satdb/sat_record.h"

namespace formats {

// A set as read: the record's name as given (case kept, not yet cut to 17 characters) and
// its epochYear the full year (2018, not 18); line is where the set begins in its file,
// counted from 1.
struct KepsSet {
  satdb::SatRecord record;
  std::size_t line = 0;
};

// Why a set was skipped: offset is the line of the set that is at fault, counted from 0 for
// the set's first line; text says what is wrong with it.
struct SetFault {
  std::size_t offset = 0;
  std::string text;
};

}  // namespace formats
