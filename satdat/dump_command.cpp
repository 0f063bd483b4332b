// SPDX-License-Identifier: GPL-2.0-or-later
// satdat dump: every record of a database as a table, NASA sets or AMSAT reports.
#include "satdat/dump_command.h"

#include <array>
#include <cstdint>

#include "platform/terminal.h"
#include "satdat/command_line.h"
#include "satdat/database_dump.h"
#include "satdat/database_file.h"

namespace satdat {
namespace {

// Turns the command's arguments into a path, an output form and a flag, then shows the database at
// that path. RunDump settles the arguments and hands them to Dump, which reads the file, names its
// layout, tests whether the bytes look like satellites and only then formats them. The rows and
// the messages about defects go out through separate calls, so the table is not mixed with
// diagnostics.
constexpr char kHelp[] =
    "usage: satdat dump [--format table|tle|amsat] [--plain] DB\n"
    "\n"
    "Shows every record of the satellite database DB, numbered from 1, as KEPSRV reads it:\n"
    "138-byte records, or 150-byte ones where KEPSRV would take the file for the 64-bit\n"
    "Linux updater's. Standard error names the layout first.\n"
    "\n"
    "  --format table  one line a record with all its fields (the default)\n"
    "  --format tle    NASA two-line sets, as KEPSRV answers '-N'\n"
    "  --format amsat  AMSAT reports, as KEPSRV answers '-A' (with --plain: '-P')\n"
    "\n"
    "A record without a name (KEPSRV's searches end there) or a partial record at the end is\n"
    "reported on standard error, and the exit code is then 1. A file whose first records are\n"
    "no satellites in the layout (keps text or an OMM file given by mistake) is warned of\n"
    "and nothing of it is shown; the exit code is 1.\n";

const std::vector<OptionDef> kOptions = {
    {nullptr, "--format", true},
    {nullptr, "--plain", false},
};

struct FormatName {
  const char* name;
  DumpFormat format;
};

constexpr std::array<FormatName, 3> kFormats = {{
    {"table", DumpFormat::table},
    {"tle", DumpFormat::tle},
    {"amsat", DumpFormat::amsat},
}};

// The match is exact and case-sensitive, so "tle" is found and "TLE" is not. Without a match
// format keeps its old value.
bool FindFormat(const std::string& name, DumpFormat& format) {
  for (const FormatName& entry : kFormats) {
    if (name != entry.name) continue;
    format = entry.format;
    return true;
  }
  return false;
}

int Dump(const std::string& path, DumpFormat format, bool commented) {
  std::vector<std::uint8_t> bytes;
  const satdb::RecordLayout* found = nullptr;
  if (!ReadDatabaseFile("dump", path, bytes, found)) return kExitBadInput;
  // found starts as null and is dereferenced only after the read has succeeded.
  const satdb::RecordLayout& layout = *found;
  platform::PrintError(LayoutNote(path, layout));
  // A file given by mistake (keps text, an OMM file) would be shown as rows of its bytes read
  // as numbers, which tell the sysop nothing that the warning does not.
  std::string implausible = ImplausibleNote(path, bytes, layout);
  if (!implausible.empty()) {
    platform::PrintError(implausible);
    platform::PrintError(path + ": nothing shown");
    return kExitBadInput;
  }
  DumpText text = DumpDatabase(bytes, layout, format, commented);
  platform::PrintLines(text.lines);
  for (const std::string& defect : text.defects) platform::PrintError(path + ": " + defect);
  // Defects do not hold back the rows, which are already printed; a single defect is enough to
  // change the exit code.
  return text.defects.empty() ? kExitOk : kExitBadInput;
}

}  // namespace

int RunDump(const std::vector<std::string>& args) {
  CommandLine line;
  int exitCode = kExitOk;
  if (!StartCommand("dump", args, kOptions, kHelp, line, exitCode)) return exitCode;
  std::string name = "table", flag;
  DumpFormat format = DumpFormat::table;
  // Without --format the second test is skipped and format stays table.
  if (OptionValue(line, "--format", name) && !FindFormat(name, format)) {
    return UsageError("dump", "unknown format '" + name + "'");
  }
  bool plain = OptionValue(line, "--plain", flag);
  // This also refuses --plain on its own, since the form is then still table.
  if (plain && format != DumpFormat::amsat) {
    return UsageError("dump", "--plain goes with --format amsat only");
  }
  if (line.operands.size() != 1) return UsageError("dump", "give exactly one DB");
  // The last argument is the reverse of plain: AMSAT reports are commented unless --plain is
  // given.
  return Dump(line.operands[0], format, !plain);
}

}  // namespace satdat
