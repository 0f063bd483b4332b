// SPDX-License-Identifier: GPL-2.0-or-later
// The options and operands of one satdat command.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace satdat {

// Exit codes of every command.
constexpr int kExitOk = 0;
constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;

struct OptionDef {
  const char* shortName;  // "-o", or nullptr
  const char* longName;   // "--output"
  bool takesValue;
};

struct CommandLine {
  std::map<std::string, std::string> options;  // by long name; a flag holds ""
  std::vector<std::string> operands;
  bool help = false;  // -h or --help was given
  std::string error;  // what is wrong with the arguments, empty when nothing
};

// Reads args (the words after the command's name): options of known as "-o VALUE",
// "--output VALUE" or "--output=VALUE", flags, "-h" and "--help", "--" before operands that
// begin with "-". An unknown option, a missing value, an option given twice or a value given
// to a flag sets error.
CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionDef>& known);

// True when the option was given; value then holds its value.
bool OptionValue(const CommandLine& line, const std::string& longName, std::string& value);

// ReadCommandLine, then what needs no work: a usage error is reported (see UsageError), and
// for -h or --help the help text is written to standard output. False in those two cases,
// with exitCode set; true when the command is to run.
[[nodiscard]] bool StartCommand(const std::string& command, const std::vector<std::string>& args,
                                const std::vector<OptionDef>& known, std::string_view help,
                                CommandLine& line, int& exitCode);

// Reports a usage error of command on standard error, with a hint at its help, and returns
// kExitUsage.
int UsageError(const std::string& command, const std::string& error);

}  // namespace satdat
