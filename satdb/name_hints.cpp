// SPDX-License-Identifier: GPL-2.0-or-later
// The names of the database that come close to a name that was not found.
#include "satdb/name_hints.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "common/case_folding.h"
#include "common/text_rules.h"

namespace satdb {
namespace {

constexpr std::size_t kMaxEdits = 2;
// The groups, closest first: equal (or the part in brackets equal), begun by the text, then
// one edit, then two.
constexpr std::size_t kEqual = 0;
constexpr std::size_t kBegun = 1;
constexpr std::size_t kGroups = kBegun + 1 + kMaxEdits;
constexpr std::size_t kNotClose = kGroups;
constexpr std::size_t kLeastBegun = 2;  // a text this long at least may begin a name

bool IsDropped(char c) { return c == ' ' || c == '-' || c == '(' || c == ')'; }

// The part of a name between "(" and ")", or to its end when the name was cut before ")".
std::string_view BracketPart(std::string_view name) {
  std::size_t open = name.find('(');
  if (open == std::string_view::npos) return {};
  std::size_t close = name.find(')', open);
  return name.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
}

// Edits between a and b when they are at most bound, else bound + 1. A beginning or an end
// that both share takes no edit, so it is left out; of the rest only the cells within bound
// of the diagonal can hold bound or less, and once a whole row of them is past it the end is
// too. b is a name, a Short string: its row fits.
std::size_t EditsWithin(std::string_view a, std::string_view b, std::size_t bound) {
  const std::size_t beyond = bound + 1;
  while (!a.empty() && !b.empty() && a.front() == b.front()) {
    a.remove_prefix(1);
    b.remove_prefix(1);
  }
  while (!a.empty() && !b.empty() && a.back() == b.back()) {
    a.remove_suffix(1);
    b.remove_suffix(1);
  }
  const std::size_t n = a.size(), m = b.size();
  if ((n > m ? n - m : m - n) > bound) return beyond;
  std::array<std::size_t, 257> rows[2];
  std::size_t* row = rows[0].data();   // the distances from a's first i - 1 characters
  std::size_t* next = rows[1].data();  // and from its first i
  for (std::size_t j = 0; j <= m; ++j) row[j] = std::min(j, beyond);
  for (std::size_t i = 1; i <= n; ++i) {
    const std::size_t from = i > bound ? i - bound : 1;
    const std::size_t to = std::min(m, i + bound);
    next[from - 1] = from == 1 ? std::min(i, beyond) : beyond;
    std::size_t least = next[from - 1];
    for (std::size_t j = from; j <= to; ++j) {
      const std::size_t change = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      const std::size_t drop = j < i + bound ? row[j] + 1 : beyond;  // row[j] is in its band
      next[j] = std::min({change, drop, next[j - 1] + 1, beyond});
      least = std::min(least, next[j]);
    }
    if (least > bound) return beyond;
    std::swap(row, next);
  }
  return std::min(row[m], beyond);
}

// True when the first length characters of text begin with start.
bool Begins(const std::string& text, std::size_t length, const std::string& start) {
  return start.size() <= length && text.compare(0, start.size(), start) == 0;
}

// The name's first word or part in brackets begins with the target, or the part in brackets
// was cut with the name and begins the target.
bool BegunBy(const std::string& target, const HintName& name) {
  if (target.size() < kLeastBegun) return false;
  const std::size_t bracket = name.bracket.size();
  return Begins(name.normalised, name.firstWord, target) ||
         (bracket > 0 && Begins(name.bracket, bracket, target)) ||
         (name.bracketCut && bracket >= kLeastBegun && Begins(target, target.size(), name.bracket));
}

// The name's group (kEqual, kBegun, or kBegun and its edits) when it is at most useful,
// kNotClose otherwise; the edits are counted only when mayEdit (its length allows them).
std::size_t Closeness(const std::string& target, const HintName& name, std::size_t useful,
                      bool mayEdit) {
  if (name.normalised == target || (!name.bracket.empty() && name.bracket == target)) {
    return kEqual;
  }
  if (useful < kBegun) return kNotClose;
  if (BegunBy(target, name)) return kBegun;
  if (useful == kBegun || !mayEdit) return kNotClose;
  const std::size_t bound = useful - kBegun;
  const std::size_t edits = EditsWithin(target, name.normalised, bound);
  return edits > bound ? kNotClose : kBegun + edits;
}

std::uint8_t Length(const std::string& text) {
  return static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255));
}

void ReadNames(HintNames& table, const Database& database) {
  table.read = true;
  std::unordered_set<std::string> seen;
  const std::size_t searchable = SearchableCount(database);
  seen.reserve(searchable);
  for (std::size_t index = 0; index < searchable; ++index) {
    SatRecord record = RecordAt(database, index);
    if (!seen.insert(record.name).second) continue;
    std::string_view bracket = BracketPart(record.name);
    const std::string_view whole = record.name;
    HintName name{record.name, NormaliseName(record.name),
                  bracket.empty() ? std::string() : NormaliseName(bracket),
                  NormaliseName(whole.substr(0, whole.find_first_of(" ("))).size(),
                  !bracket.empty() && whole.find(')') == std::string_view::npos};
    table.lengths.push_back(Length(name.normalised));
    table.bracketLengths.push_back(Length(name.bracket));
    table.names.push_back(std::move(name));
  }
}

// False when the name cannot be within edits of the target by their lengths alone.
bool MayBeWithin(const HintNames& table, std::size_t k, std::size_t target, std::size_t edits) {
  std::size_t length = table.lengths[k];
  std::size_t gap = length > target ? length - target : target - length;
  return gap <= edits;
}

// The first kMaxHints names of each group, in table order.
struct Groups {
  std::array<std::vector<const std::string*>, kGroups> byCloseness;

  // The furthest group that can still change the hints: a name further away would come
  // after kMaxHints closer ones. -1 when none can.
  int Useful() const {
    std::size_t closer = 0;
    for (std::size_t c = 0; c < kGroups; ++c) {
      closer += byCloseness[c].size();
      if (closer >= kMaxHints) return static_cast<int>(c) - 1;
    }
    return static_cast<int>(kGroups) - 1;
  }
};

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

std::vector<std::string> CloseNames(HintNames& table, const Database& database,
                                    std::string_view text) {
  const std::string target = NormaliseName(text);
  if (target.empty()) return {};
  if (!table.read) ReadNames(table, database);
  Groups groups;
  int useful = groups.Useful();
  const std::size_t targetLength = Length(target);
  for (std::size_t k = 0; k < table.names.size(); ++k) {
    const auto bound = static_cast<std::size_t>(useful);
    const bool mayEdit = bound > kBegun && MayBeWithin(table, k, targetLength, bound - kBegun);
    const bool mayEqual =
        table.lengths[k] == targetLength || table.bracketLengths[k] == targetLength;
    // The lengths rule out most names; a name's beginning is only looked at while the group
    // of names begun by the text can still change the hints.
    if (!mayEdit && !mayEqual && bound < kBegun) continue;
    const HintName& name = table.names[k];
    const std::size_t closeness = Closeness(target, name, bound, mayEdit);
    if (closeness > bound) continue;
    groups.byCloseness[closeness].push_back(&name.name);
    useful = groups.Useful();
    if (useful < 0) break;
  }
  std::vector<std::string> hints;
  for (const auto& group : groups.byCloseness) {
    for (const std::string* name : group) {
      if (hints.size() < kMaxHints) hints.push_back(*name);
    }
  }
  return hints;
}

}  // namespace satdb
