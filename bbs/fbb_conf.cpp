// SPDX-License-Identifier: GPL-2.0-or-later
// fbb.conf, the BBS's own configuration, read as its daemon reads it.
#include "bbs/fbb_conf.h"

#include "common/case_folding.h"
#include "common/text_rules.h"
#include "platform/path_facts.h"
#include "platform/whole_file.h"

namespace bbs {
namespace {

// Parses fbb.conf into lines that hold the original text beside a key and value for lookup,
// answers questions about single keys, and writes the lines back. Most lookups go through
// LastValue, so a repeated key takes its last value; server lines are instead searched one by one,
// since there may be several. FbbConfText writes only the text member, so an edit must replace a
// whole line through ParseLine, as AddKepsrvServer does. ReadImportPath applies the same line
// rules without building an FbbConf.
constexpr std::string_view kConfBlanks = " \t";
// What may end a value unseen: blanks, tabs and the CR of a line ended in CR LF.
constexpr std::string_view kUnseenEnds = " \t\r";
constexpr char kProgramName[] = "kepsrv";

// A line's key as written and its value; false for a comment, an empty line, a line
// without "=".
bool SplitLine(std::string_view text, std::string_view& key, std::string_view& value) {
  const std::string_view rest = common::TrimLeft(text, kConfBlanks);
  const std::size_t equals = rest.find('=');
  if (rest.empty() || rest[0] == '#' || equals == std::string_view::npos) return false;
  key = common::Trim(rest.substr(0, equals), kConfBlanks);
  // Trimmed on the left only: blanks or a CR at the end stay part of the value, and callers that
  // do not want them remove them.
  value = common::TrimLeft(rest.substr(equals + 1), kConfBlanks);
  return true;
}

FbbConfLine ParseLine(std::string text) {
  FbbConfLine line;
  // The text moves into the line before it is split, because key and value are views into
  // line.text.
  line.text = std::move(text);
  std::string_view key;
  std::string_view value;
  if (!SplitLine(line.text, key, value)) return line;
  line.key = common::UpCaseStr(std::string(key));
  line.value = std::string(value);
  return line;
}

// A server key's value: its name, its program, its description, apart by blanks or tabs.
bool NamesKepsrv(std::string_view value) {
  const std::size_t nameEnd = value.find_first_of(kConfBlanks);
  if (nameEnd == std::string_view::npos) return false;
  const std::string_view rest = common::TrimLeft(value.substr(nameEnd), kConfBlanks);
  const std::string_view program = rest.substr(0, rest.find_first_of(kConfBlanks));
  const std::size_t slash = program.rfind('/');
  return (slash == std::string_view::npos ? program : program.substr(slash + 1)) == kProgramName;
}

std::string WithoutUnseenEnd(std::string_view value) {
  return std::string(common::TrimRight(value, kUnseenEnds));
}

}  // namespace

FbbConf ParseFbbConf(std::string_view text) {
  FbbConf conf;
  for (std::string_view line : common::LinesOf(text, conf.endsInLineFeed)) {
    conf.lines.push_back(ParseLine(std::string(line)));
  }
  return conf;
}

bool ReadFbbConf(const std::string& path, FbbConf& conf, std::string& reason) {
  std::vector<std::uint8_t> bytes;
  const bool read = platform::ReadWholeFile(path, bytes, reason);
  // conf is replaced even when the read fails, so its former content is gone whatever the result.
  conf = ParseFbbConf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return read;
}

bool ReadImportPath(const std::string& path, std::string& importPath, std::string& reason) {
  std::vector<std::uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes, reason)) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Views either the default or the file's bytes, so it is copied into importPath while bytes
  // still exists. Each later import line replaces it, which matches LastValue.
  std::string_view found = kFbbImportDefault;
  constexpr std::string_view kImportKey = "IMPORT";
  bool endsInLineFeed = true;
  for (std::string_view line : common::LinesOf(text, endsInLineFeed)) {
    std::string_view key;
    std::string_view value;
    // Only a key of the import key's length is upper-cased to be compared.
    if (SplitLine(line, key, value) && key.size() == kImportKey.size() &&
        common::UpCaseStr(std::string(key)) == kImportKey) {
      found = value;
    }
  }
  importPath = std::string(found);
  return true;
}

// The pointer leads into conf.lines and must not be used after lines are added or removed.
const std::string* LastValue(const FbbConf& conf, std::string_view key) {
  const std::string* value = nullptr;
  for (const FbbConfLine& line : conf.lines) {
    if (line.key == key) value = &line.value;
  }
  return value;
}

std::string ImportPath(const FbbConf& conf) {
  const std::string* value = LastValue(conf, "IMPORT");
  return value != nullptr ? *value : std::string(kFbbImportDefault);
}

std::string ServerFolder(const FbbConf& conf) {
  const std::string* value = LastValue(conf, "SDIR");
  return value != nullptr ? WithoutUnseenEnd(*value) : std::string();
}

std::string KepsrvServer(const FbbConf& conf) {
  for (const FbbConfLine& line : conf.lines) {
    if (line.key != "SERVER") continue;
    const std::string value = WithoutUnseenEnd(line.value);
    if (NamesKepsrv(value)) return value;
  }
  return {};
}

std::string BbsCallsign(const FbbConf& conf) {
  const std::string* value = LastValue(conf, "CALLSIGN");
  if (value == nullptr) return {};
  const std::string_view address = *value;
  // The cut at the dot comes before the trim: "n0bbs.#test.usa" gives "N0BBS". Without a dot, find
  // returns npos and substr keeps the whole value.
  return common::UpCaseStr(
      std::string(common::Trim(address.substr(0, address.find('.')), kUnseenEnds)));
}

std::string BbsLocator(const FbbConf& conf) {
  const std::string* value = LastValue(conf, "QRALOC");
  return value != nullptr ? std::string(common::Trim(*value, kUnseenEnds)) : std::string();
}

std::string DataFolder(const FbbConf& conf) {
  const std::string* value = LastValue(conf, "DATA");
  return value != nullptr ? WithoutUnseenEnd(*value) : std::string(kFbbDataDefault);
}

bool AddKepsrvServer(FbbConf& conf) {
  if (!KepsrvServer(conf).empty()) return false;
  std::size_t at = conf.lines.size();
  for (std::size_t i = 0; i < conf.lines.size(); ++i) {
    // Ends as the index after the last server line: with server lines at 3 and 7 the new one goes
    // in at 8.
    if (conf.lines[i].key == "SERVER") at = i + 1;
  }
  // A last line without its LF gets one, as the new line follows it.
  if (at == conf.lines.size()) conf.endsInLineFeed = true;
  // ParseLine fills in the key and value too, so KepsrvServer finds the new line at once and a
  // second call adds nothing.
  conf.lines.insert(conf.lines.begin() + static_cast<std::ptrdiff_t>(at),
                    ParseLine(kKepsrvServerLine));
  return true;
}

// Uses the same test as KepsrvServer, which therefore finds nothing afterwards.
std::size_t RemoveKepsrvServers(FbbConf& conf) {
  const auto runsKepsrv = [](const FbbConfLine& line) {
    return line.key == "SERVER" && NamesKepsrv(WithoutUnseenEnd(line.value));
  };
  // The line before a last line taken out keeps the LF it had.
  if (!conf.lines.empty() && runsKepsrv(conf.lines.back())) conf.endsInLineFeed = true;
  return std::erase_if(conf.lines, runsKepsrv);
}

std::string FbbConfText(const FbbConf& conf) {
  std::string text;
  for (std::size_t i = 0; i < conf.lines.size(); ++i) {
    text += conf.lines[i].text;
    if (i + 1 < conf.lines.size() || conf.endsInLineFeed) text += '\n';
  }
  return text;
}

bool EndsUnseen(const std::string& value) {
  return common::TrimRight(value, kUnseenEnds).size() != value.size();
}

std::string ShownValue(const std::string& value) {
  if (!EndsUnseen(value)) return value;
  std::string shown = "'";
  for (const char c : value) {
    shown += c == '\t' ? std::string("\\t") : c == '\r' ? std::string("\\r") : std::string(1, c);
  }
  shown += "' (ends in ";
  // Runs of one character: "a tab and 2 blanks".
  std::vector<std::string> runs;
  // Starts where the trimmed value ends and takes one run per turn. For "/x/mail.in", a tab and
  // two blanks, it starts at 10, adds "a tab", goes on at 11 and adds "2 blanks".
  for (std::size_t at = common::TrimRight(value, kUnseenEnds).size(); at < value.size();) {
    std::size_t next = at;
    while (next < value.size() && value[next] == value[at]) ++next;
    // CR is what remains once blank and tab are ruled out, so a character added to kUnseenEnds
    // needs a name of its own here.
    const std::string name = value[at] == ' ' ? "blank" : value[at] == '\t' ? "tab" : "CR";
    runs.push_back(next - at == 1 ? "a " + name : std::to_string(next - at) + " " + name + "s");
    at = next;
  }
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0) shown += i + 1 == runs.size() ? " and " : ", ";
    shown += runs[i];
  }
  return shown + ")";
}

bool InServerFolder(const std::string& fullPath) {
  return InServerFolder(fullPath, platform::CurrentFolder());
}

bool InServerFolder(const std::string& fullPath, const std::string& serverFolder) {
  // The added slash keeps "/srv/bbs2/x" from counting as inside "/srv/bbs". The root already ends
  // in one, and "//" would match no ordinary path. Searching from position 0 makes rfind test the
  // start alone.
  return fullPath.rfind(serverFolder == "/" ? serverFolder : serverFolder + "/", 0) == 0;
}

}  // namespace bbs
