// SPDX-License-Identifier: GPL-2.0-or-later
// satdat: builds, inspects and converts satellite databases for KEPSRV and the BBS.
#include "satdat/run_satdat.h"

#include <array>
#include <string>
#include <vector>

#include "platform/terminal.h"
#include "satdat/command_line.h"
#include "satdat/convert_command.h"
#include "satdat/dump_command.h"
#include "satdat/import_command.h"

#ifndef SATDAT_VERSION
// Used only when the build does not define SATDAT_VERSION itself, so that --version has something
// to print.
#define SATDAT_VERSION "unknown"
#endif

namespace satdat {
namespace {

constexpr char kHelp[] =
    "usage: satdat COMMAND [ARGUMENTS]\n"
    "\n"
    "Builds, shows and converts the satellite database (SATEL.DAT) that the BBS keeps and\n"
    "KEPSRV answers from.\n"
    "\n"
    "  import -o OUT [--merge DB] [--max-age DAYS] FILE...\n"
    "                                      build OUT from NASA and AMSAT keps text or\n"
    "                                      OMM (CSV, XML, JSON, KVN)\n"
    "  dump [--format table|tle|amsat] DB  show every record of DB\n"
    "  convert-linfbb64 IN OUT             turn the 64-bit Linux updater's 150-byte\n"
    "                                      records into the 138-byte layout\n"
    "\n"
    "satdat COMMAND --help tells more. Exit codes: 0 success, 1 bad input, 2 wrong\n"
    "arguments.\n";

struct Command {
  const char* name;
  // Gets the arguments after the command's name and returns the exit code of the whole program.
  int (*run)(const std::vector<std::string>& args);
};

// The name passed to Find picks the function, so a new command needs a row here and its text in
// kHelp, which is kept by hand.
constexpr std::array<Command, 3> kCommands = {{
    {"import", RunImport},
    {"dump", RunDump},
    {"convert-linfbb64", RunConvertLinFbb64},
}};

int ShowHelp(const std::vector<std::string>&) {
  platform::WriteStdout(kHelp);
  return kExitOk;
}

int ShowVersion(const std::vector<std::string>&) {
  platform::PrintLines({std::string("satdat ") + SATDAT_VERSION});
  return kExitOk;
}

// Kept apart from the commands but of the same type, so RunSatdat calls both alike; the functions
// here ignore further arguments.
constexpr std::array<Command, 4> kTopOptions = {{
    {"--help", ShowHelp},
    {"-h", ShowHelp},
    {"help", ShowHelp},
    {"--version", ShowVersion},
}};

// Compares whole names, case included, and gives nullptr when none matches. The size is a template
// parameter because the two tables differ in length.
template <std::size_t kCount>
const Command* Find(const std::array<Command, kCount>& table, const std::string& name) {
  for (const Command& command : table) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

}  // namespace

int RunSatdat(int argc, const char* const* argv) {
  // This test must come before argv is read: with argc of at least 2, argv + 2 is never past argv
  // + argc. "satdat dump" gives empty args, "satdat dump --help" hands "--help" to RunDump.
  if (argc < 2) {
    platform::PrintError("satdat: no command given (satdat --help tells more)");
    return kExitUsage;
  }
  std::string name = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  const Command* command = Find(kCommands, name);
  if (command == nullptr) command = Find(kTopOptions, name);
  if (command != nullptr) return command->run(args);
  platform::PrintError("satdat: unknown command '" + name + "' (satdat --help tells more)");
  return kExitUsage;
}

}  // namespace satdat
