// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the database that come close to a name that was not found, for the hint
// "Did you mean: " after "Satellite not found.".
//
// Names are compared normalised: upper case; blanks, "-", "(" and ")" dropped; the leading
// zeros of each number dropped ('ao-07 ' and "AO 7" both give "AO7"). Closest first come the
// names equal to the text so normalised, or whose part in brackets is ('=ISS ZARYA' finds
// "ISS (ZARYA)", '=ao 7' finds "OSCAR 7 (AO-7)"); then the names within one edit, then two
// (an edit adds, drops or changes one character); each group in database order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "satdb/sat_database.h"

namespace satdb {

constexpr std::size_t kMaxHints = 3;

// The text as names are compared.
std::string NormaliseName(std::string_view text);

// Up to kMaxHints distinct names of the records before the first with an empty name, closest
// first; none for a text that normalises to nothing.
std::vector<std::string> CloseNames(const Database& database, std::string_view text);

}  // namespace satdb
