// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the database that come close to a name that was not found.
#include "satdb/name_hints.h"

#include <algorithm>
#include <array>

#include "common/case_folding.h"
#include "common/text_rules.h"

namespace satdb {
namespace {

constexpr std::size_t kMaxEdits = 2;

bool IsDropped(char c) { return c == ' ' || c == '-' || c == '(' || c == ')'; }

// The part of a name between "(" and ")", or to its end when the name was cut before ")".
std::string_view BracketPart(std::string_view name) {
  std::size_t open = name.find('(');
  if (open == std::string_view::npos) return {};
  std::size_t close = name.find(')', open);
  return name.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
}

// Edits between a and b, or kMaxEdits + 1 when there are more.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > kMaxEdits) {
    return kMaxEdits + 1;
  }
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return std::min(row[b.size()], kMaxEdits + 1);
}

// 0 for an equal name or bracket part, else the edits to the name (kMaxEdits + 1: not close).
std::size_t Closeness(std::string_view target, const std::string& name) {
  const std::string normalised = NormaliseName(name);
  if (normalised == target) return 0;
  std::string_view bracket = BracketPart(name);
  if (!bracket.empty() && NormaliseName(bracket) == target) return 0;
  return EditDistance(target, normalised);
}

}  // namespace

std::string NormaliseName(std::string_view text) {
  const std::string upper = common::UpCaseStr(std::string(text));
  std::string out;
  for (std::size_t k = 0; k < upper.size(); ++k) {
    const char c = upper[k];
    if (IsDropped(c)) continue;
    const bool startsNumber = k == 0 || !common::IsDigit(upper[k - 1]);
    const bool leadingZero =
        c == '0' && startsNumber && k + 1 < upper.size() && common::IsDigit(upper[k + 1]);
    if (leadingZero) {
      // Every zero of the run before its last digit goes; "007" gives "7", "00" gives "0".
      while (k + 1 < upper.size() && upper[k] == '0' && common::IsDigit(upper[k + 1])) ++k;
      out += upper[k];
      continue;
    }
    out += c;
  }
  return out;
}

std::vector<std::string> CloseNames(const Database& database, std::string_view text) {
  const std::string target = NormaliseName(text);
  std::array<std::vector<std::string>, kMaxEdits + 1> byCloseness;
  if (target.empty()) return {};
  for (std::size_t index = 0; index < database.searchable; ++index) {
    const SatRecord record = RecordAt(database, index);
    const std::size_t closeness = Closeness(target, record.name);
    if (closeness > kMaxEdits) continue;
    std::vector<std::string>& group = byCloseness[closeness];
    if (std::find(group.begin(), group.end(), record.name) == group.end()) {
      group.push_back(record.name);
    }
  }
  std::vector<std::string> hints;
  for (const std::vector<std::string>& group : byCloseness) {
    for (const std::string& name : group) {
      if (hints.size() < kMaxHints && std::find(hints.begin(), hints.end(), name) == hints.end()) {
        hints.push_back(name);
      }
    }
  }
  return hints;
}

}  // namespace satdb
