// SPDX-License-Identifier: GPL-2.0-or-later
// The options and operands of one satdat command.
#include "satdat/command_line.h"

#include "platform/terminal.h"

namespace satdat {
namespace {

// Sorts a command's words into options and operands in one left-to-right pass: StartCommand runs
// ReadCommandLine, which hands each option word to ReadOption, which looks it up with FindOption.
// A problem is kept as text in CommandLine::error and ends the pass, so the first one found is the
// one reported. A command goes on only when StartCommand returns true, and then gets values
// through OptionValue.
const OptionDef* FindOption(const std::vector<OptionDef>& known, const std::string& name) {
  for (const OptionDef& def : known) {
    if (name == def.longName || (def.shortName != nullptr && name == def.shortName)) {
      return &def;
    }
  }
  return nullptr;
}

// One option at args[at]; at moves past its value when the value is the next word.
void ReadOption(const std::vector<std::string>& args, std::size_t& at,
                const std::vector<OptionDef>& known, CommandLine& line) {
  std::string word = args[at];
  std::size_t equals = word.find('=');
  // Only a word that begins with "--" is split, at its first '=': "--output=a=b" gives the name
  // "--output" and the value "a=b", while "-o=x" is looked up whole.
  bool inlineValue = word.compare(0, 2, "--") == 0 && equals != std::string::npos;
  std::string name = inlineValue ? word.substr(0, equals) : word;
  const OptionDef* def = FindOption(known, name);
  if (def == nullptr) {
    line.error = "unknown option " + name;
  } else if (line.options.count(def->longName) != 0) {
    // Options are stored by long name, so "-o a --output b" counts as twice too.
    line.error = std::string(def->longName) + " is given twice";
  } else if (!def->takesValue && inlineValue) {
    line.error = std::string(def->longName) + " takes no value";
  } else if (!def->takesValue) {
    line.options[def->longName] = "";
  } else if (inlineValue) {
    line.options[def->longName] = word.substr(equals + 1);
  } else if (at + 1 < args.size()) {
    // The next word is the value whatever it looks like: "-o --help" stores "--help". Moving at,
    // the caller's loop index, keeps that word from being read again.
    line.options[def->longName] = args[++at];
  } else {
    line.error = std::string(def->longName) + " needs a value";
  }
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionDef>& known) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < args.size() && line.error.empty(); ++at) {
    const std::string& word = args[at];
    // An empty word and a lone "-" are operands even before "--".
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      line.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-h" || word == "--help") {
      line.help = true;
    } else {
      ReadOption(args, at, known, line);
    }
  }
  return line;
}

bool OptionValue(const CommandLine& line, const std::string& longName, std::string& value) {
  auto found = line.options.find(longName);
  // value keeps what it held when the option is absent, so a caller can set a default first.
  if (found == line.options.end()) return false;
  value = found->second;
  return true;
}

bool StartCommand(const std::string& command, const std::vector<std::string>& args,
                  const std::vector<OptionDef>& known, std::string_view help, CommandLine& line,
                  int& exitCode) {
  line = ReadCommandLine(args, known);
  // Looked at before help, as the pass goes on after --help: "--help --bogus" is a usage error.
  if (!line.error.empty()) {
    exitCode = UsageError(command, line.error);
    return false;
  }
  if (!line.help) return true;
  platform::WriteStdout(help);
  exitCode = kExitOk;
  return false;
}

int UsageError(const std::string& command, const std::string& error) {
  platform::PrintError("satdat " + command + ": " + error + " (satdat " + command +
                       " --help tells more)");
  return kExitUsage;
}

}  // namespace satdat
