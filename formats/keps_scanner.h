// SPDX-License-Identifier: GPL-2.0-or-later
// The element sets in the text of one file of keps: NASA two- and three-line sets and AMSAT
// blocks, among mail headers and any other text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "formats/keps_set.h"

namespace formats {

// A set that was skipped: the line at fault (counted from 1), the satellite as far as it is
// known (its name, else its catalog number) and what is wrong.
struct KepsProblem {
  std::size_t line = 0;
  std::string satellite;
  std::string text;
};

// Where a reader hands each set and each problem as it finds them, so that a file of any
// size is read in bounded memory.
struct ElementSink {
  std::function<void(KepsSet& set)> set;
  std::function<void(const KepsProblem& problem)> problem;
};

struct KepsScan {
  std::vector<KepsSet> sets;  // in the order of the text
  std::vector<KepsProblem> problems;
};

// Finds every set in lines (the file's lines, without line ends). Line 1 followed by line 2
// is a set; the line just before line 1 is its name when it is not blank, not part of an
// earlier set, not a mail header ("Subject: ...", "R:...") and at most 24 characters long
// (a leading "0 " of the three-line form of the catalog dropped). A set without one is named
// by UnnamedSetName. A line 1 or line 2 without its partner is an incomplete set; so is an
// AMSAT block that breaks off.
KepsScan ScanKeps(const std::vector<std::string>& lines);

// Puts the next line of a text into line; false at its end.
using LineSource = std::function<bool(std::string& line)>;

// The same scan over the lines that next gives, each set and problem handed to sink as it is
// found; only the few lines a set can span are held at once.
void ScanKepsLines(const LineSource& next, const ElementSink& sink);

}  // namespace formats
