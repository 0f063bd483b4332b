// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the database that come close to a name that was not found, for the hint
// "Did you mean: " after "Satellite not found.".
//
// Names are compared normalised: upper case; blanks, "-", "(" and ")" dropped; the leading
// zeros of each number dropped ('ao-07 ' and "AO 7" both give "AO7"). Closest first come the
// names equal to the text so normalised, or whose part in brackets is ('=ISS ZARYA' finds
// "ISS (ZARYA)", '=ao 7' finds "OSCAR 7 (AO-7)"); then, for a text of two characters or
// more, the names whose first word or part in brackets begins with it ('=ISS' finds "ISS
// (ZARYA)"), or whose part in brackets was cut with the name and begins the text ('=SO-50'
// finds "SAUDISAT 1C (SO-5"); then the names within one edit, then two (an edit adds, drops
// or changes one character); each group in database order.
//
// The names are read and normalised once, into a HintNames table, the first time a hint is
// asked for; each look-up then compares the text with each distinct name once, within a
// bound of edits that shrinks as the closer groups fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "satdb/sat_database.h"

namespace satdb {

constexpr std::size_t kMaxHints = 3;

// The text as names are compared.
std::string NormaliseName(std::string_view text);

// One distinct name of the database as the hints compare it.
struct HintName {
  std::string name;        // as the record holds it
  std::string normalised;  // NormaliseName of it
  std::string bracket;     // NormaliseName of its part in brackets; empty when it has none
  // The length of NormaliseName of what comes before its first blank or "(": it begins
  // normalised, as no character of the first word is dropped or read otherwise after it.
  std::size_t firstWord = 0;
  bool bracketCut = false;  // the part in brackets runs to the name's end, without ")"
};

// The distinct names of the searchable records (those before the first with an empty name),
// in the order of their first record; filled by the first CloseNames that needs them.
struct HintNames {
  bool read = false;
  std::vector<HintName> names;
  // Per name, the lengths of normalised and bracket (at most 255), looked at first: most
  // names are too long or too short to come close, and these are read without the names.
  std::vector<std::uint8_t> lengths, bracketLengths;
};

// Up to kMaxHints distinct names, closest first; none for a text that normalises to
// nothing. The first call with a table not yet read reads the database's names into it;
// later calls use the table alone.
std::vector<std::string> CloseNames(HintNames& table, const Database& database,
                                    std::string_view text);

}  // namespace satdb
