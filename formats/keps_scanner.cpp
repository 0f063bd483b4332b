// SPDX-License-Identifier: GPL-2.0-or-later
// The element sets in the text of one file of keps.
#include "formats/keps_scanner.h"

#include <string_view>

#include "common/text_rules.h"
#include "formats/amsat_report.h"
#include "formats/keps_fields.h"
#include "formats/nasa_tle.h"

namespace formats {
namespace {

constexpr std::size_t kNameMax = 24;  // the name field of the published three-line form

// The longest span of lines a set is read from: an AMSAT block, and the line after it.
constexpr std::size_t kLookAhead = 14;
// Lines already scanned are dropped from the window once there are this many of them.
constexpr std::size_t kDropAfter = 4096;

// The scan over a window of the text's lines: lines[k] is the text's line base + k (counted
// from 0); next and consumed count within the window.
struct Scanner {
  std::vector<std::string> lines;
  std::size_t base = 0;
  std::size_t next = 0;      // the line to look at
  std::size_t consumed = 0;  // lines before this one belong to sets already read
  const ElementSink& sink;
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
  s.sink.problem({s.base + line + 1, std::move(satellite), std::move(text)});
}

void AddSet(Scanner& s, KepsSet& set, std::size_t line) {
  set.line = s.base + line;
  s.sink.set(set);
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
    AddSet(s, set, name.empty() ? at + 1 : at);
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
    AddSet(s, set, s.next + 1);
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

// Keeps the line before next (a name) and what lies after it; the rest is dropped.
void DropScanned(Scanner& s) {
  if (s.next < kDropAfter) return;
  std::size_t drop = s.next - 1;
  s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(drop));
  s.base += drop;
  s.next -= drop;
  s.consumed = s.consumed > drop ? s.consumed - drop : 0;
}

KepsScan ScanKeps(const std::vector<std::string>& lines) {
  KepsScan scan;
  ElementSink sink{[&scan](KepsSet& set) { scan.sets.push_back(set); },
                   [&scan](const KepsProblem& problem) { scan.problems.push_back(problem); }};
  std::size_t at = 0;
  ScanKepsLines(
      [&](std::string& line) {
        if (at == lines.size()) return false;
        line = lines[at++];
        return true;
      },
      sink);
  return scan;
}

void ScanKepsLines(const LineSource& next, const ElementSink& sink) {
  Scanner s{{}, 0, 0, 0, sink};
  bool more = true;
  std::string line;
  for (;;) {
    while (more && s.lines.size() < s.next + kLookAhead) {
      more = next(line);
      if (more) s.lines.push_back(line);
    }
    if (s.next >= s.lines.size()) return;
    ScanLine(s);
    DropScanned(s);
  }
}

}  // namespace formats
