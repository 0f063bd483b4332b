// SPDX-License-Identifier: GPL-2.0-or-later
// The element sets in the text of one file of keps.
#include "tools/satdat/keps_scanner.h"

#include <string_view>

#include "common/text_rules.h"
#include "tools/satdat/amsat_block.h"
#include "tools/satdat/keps_fields.h"
#include "tools/satdat/tle_set.h"

namespace satdat {
namespace {

constexpr std::size_t kNameMax = 24;  // the name field of the published three-line form

struct Scanner {
  const std::vector<std::string>& lines;
  std::size_t next = 0;      // the line to look at
  std::size_t consumed = 0;  // lines before this one belong to sets already read
  KepsScan result;
};

// "Subject: keps", "From: ...", FBB's "R:180120/1200Z ...": a word and a colon at once.
bool LooksLikeMailHeader(std::string_view line) {
  std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (char c : line.substr(0, colon)) {
    bool wordChar = common::IsLetter(c) || c == '-';
    if (!wordChar) return false;
  }
  return true;
}

// The name that the line would give a set that follows it; empty when it is no name line.
std::string NameOfLine(std::string_view line) {
  std::string_view name = common::Trim(line, common::kBlankOrTab);
  if (name.size() > 2 && name.substr(0, 2) == "0 ")
    name = common::Trim(name.substr(2), common::kBlankOrTab);
  if (name.empty() || name.size() > kNameMax || LooksLikeMailHeader(name)) return {};
  if (LooksLikeLine1(name) || LooksLikeLine2(name)) return {};
  return std::string(name);
}

std::string NameBefore(const Scanner& s, std::size_t at) {
  if (at == 0 || at - 1 < s.consumed) return {};
  return NameOfLine(s.lines[at - 1]);
}

void AddProblem(Scanner& s, std::size_t line, std::string satellite, std::string text) {
  s.result.problems.push_back({line + 1, std::move(satellite), std::move(text)});
}

// Line 1 at s.next, with or without a line 2 after it.
void ReadTwoLineSet(Scanner& s) {
  std::size_t at = s.next;
  std::string name = NameBefore(s, at);
  std::string known = name.empty() ? UnnamedSetName(s.lines[at]) : name;
  if (at + 1 >= s.lines.size() || !LooksLikeLine2(s.lines[at + 1])) {
    AddProblem(s, at, known, "incomplete set: line 1 without line 2");
    s.next = s.consumed = at + 1;
    return;
  }
  KepsSet set;
  SetFault fault;
  if (ReadTleLines(s.lines[at], s.lines[at + 1], set.record, fault)) {
    set.record.name = name.empty() ? UnnamedSetName(s.lines[at]) : name;
    set.line = name.empty() ? at + 1 : at;
    s.result.sets.push_back(std::move(set));
  } else {
    AddProblem(s, at + fault.offset, known, fault.text);
  }
  s.next = s.consumed = at + 2;
}

void ReadBlock(Scanner& s) {
  KepsSet set;
  SetFault fault;
  std::size_t used = 0;
  if (ReadAmsatBlock(s.lines, s.next, set.record, used, fault)) {
    set.line = s.next + 1;
    s.result.sets.push_back(std::move(set));
  } else {
    std::string name(
        common::Trim(s.lines[s.next].substr(s.lines[s.next].find(':') + 1), common::kBlankOrTab));
    AddProblem(s, s.next + fault.offset, name, fault.text);
  }
  s.next = s.consumed = s.next + used;
}

void ScanLine(Scanner& s) {
  const std::string& line = s.lines[s.next];
  if (LooksLikeLine1(line)) return ReadTwoLineSet(s);
  if (LooksLikeLine2(line)) {
    AddProblem(s, s.next, std::string(common::Trim(Columns(line, 3, 7), common::kBlankOrTab)),
               "incomplete set: line 2 without line 1");
    s.next = s.consumed = s.next + 1;
    return;
  }
  if (LooksLikeAmsatStart(line)) return ReadBlock(s);
  ++s.next;
}

}  // namespace

KepsScan ScanKeps(const std::vector<std::string>& lines) {
  Scanner s{lines, 0, 0, {}};
  while (s.next < lines.size()) ScanLine(s);
  return std::move(s.result);
}

}  // namespace satdat
