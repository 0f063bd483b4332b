// SPDX-License-Identifier: GPL-2.0-or-later
// satdat import: a database built from keps text, optionally merged with an older one.
#include "tools/satdat/import_command.h"

#include <algorithm>
#include <cstdint>

#include "common/control_bytes.h"
#include "platform/terminal.h"
#include "platform/whole_file.h"
#include "satdb/sat_record.h"
#include "tools/satdat/command_line.h"
#include "tools/satdat/database_file.h"
#include "tools/satdat/database_merge.h"
#include "tools/satdat/keps_scanner.h"

namespace satdat {
namespace {

// Builds a satellite database from keps files and can merge an older database into it. RunImport
// checks the arguments, then Import reads the files, reads the old database, merges, writes and
// prints a summary, in that order. ImportRun carries the sets, the old records and the badInput
// flag from step to step. A skipped set or an unreadable keps file only raises that flag: the
// output is still written if at least one set was read, and the exit code tells of the trouble.
constexpr char kHelp[] =
    "usage: satdat import -o OUT [--merge DB] FILE...\n"
    "\n"
    "Builds the satellite database OUT (138-byte records, as the BBS and KEPSRV read them)\n"
    "from the element sets in each FILE: NASA two-line sets, with or without a name line,\n"
    "and AMSAT blocks as bulletins print them and as KEPSRV answers with them. Mail headers\n"
    "and other text between the sets are passed over; CR LF, CR and LF line ends are read.\n"
    "\n"
    "  -o, --output OUT  the database to write (a new file, renamed into place)\n"
    "  --merge DB        keep DB's records too; of two sets of one satellite the newer wins\n"
    "                    (DB in the 138-byte layout or the 150-byte one, chosen as KEPSRV\n"
    "                    chooses it and named on standard output)\n"
    "\n"
    "Per catalog number the set with the newest epoch is kept (the later one on a tie).\n"
    "Records are sorted by name, then catalog number. A set that cannot be read is skipped\n"
    "with a message naming its file, line and satellite; the exit code is then 1.\n"
    "Control bytes in a name are stored as blanks, and a name beginning with \"/\" is kept;\n"
    "both are reported on standard error.\n"
    "Exit codes: 0 all read, 1 bad input, 2 wrong arguments.\n";

// RunImport asks for the values by these long names, so the spellings must agree. The null leaves
// --merge without a short form.
const std::vector<OptionDef> kOptions = {
    {"-o", "--output", true},
    {nullptr, "--merge", true},
};

struct ImportRun {
  std::vector<KepsSet> sets;
  std::vector<satdb::StoredRecord> old;
  std::string oldLayout;  // how the database merged with was read
  bool badInput = false;
};

// The scanner already counts problem.line from 1, so nothing is added here: a fault at lines[11]
// prints as "FILE:12: NAME: ...; set skipped".
void ReportProblem(ImportRun& run, const std::string& file, const KepsProblem& problem) {
  std::string satellite = problem.satellite.empty() ? "" : problem.satellite + ": ";
  platform::PrintError(file + ":" + std::to_string(problem.line) + ": " + satellite + problem.text +
                       "; set skipped");
  run.badInput = true;
}

// A name with control bytes is stored with blanks for them, and one beginning with "/" as it
// is (the server puts a blank before such a line); both are reported, neither is an error.
void CheckName(const std::string& file, KepsSet& set) {
  // A reference, so that the cleaned name reaches the set which ReadKepsFile stores afterwards.
  std::string& name = set.record.name;
  std::string where = file + ":" + std::to_string(set.line) + ": ";
  std::string safe = common::BlankControlBytes(name);
  if (safe != name) {
    // Prints the cleaned name, which keeps the control bytes off the terminal.
    platform::PrintError(where + "name \"" + safe + "\": control bytes stored as blanks");
    name = safe;
  }
  // Looks at the name as it will be stored: a control byte before the "/" has become a blank by
  // now, and such a name is not reported.
  if (!name.empty() && name[0] == '/') {
    platform::PrintError(where + "name \"" + name +
                         "\" begins with \"/\"; KEPSRV writes a blank before it in replies");
  }
}

void ReadKepsFile(ImportRun& run, const std::string& file) {
  std::vector<std::string> lines;
  std::string reason;
  if (!platform::ReadTextLines(file, lines, reason)) {
    platform::PrintError("satdat import: cannot read " + file + ": " + reason);
    // The remaining files are still read.
    run.badInput = true;
    return;
  }
  KepsScan scan = ScanKeps(lines);
  for (const KepsProblem& problem : scan.problems) ReportProblem(run, file, problem);
  for (KepsSet& set : scan.sets) CheckName(file, set);
  // A file with problems but no sets has already been reported line by line, so this message is
  // for files in which nothing like a set was found.
  if (scan.sets.empty() && scan.problems.empty()) {
    platform::PrintError(file + ": no element sets in it");
    run.badInput = true;
  }
  // Keeps the order of the files and of the sets within them, on which the help text's rule for
  // equal epochs (the later one is kept) depends.
  run.sets.insert(run.sets.end(), scan.sets.begin(), scan.sets.end());
}

// The records of the database to merge with; false when it cannot be read whole.
bool ReadOldDatabase(ImportRun& run, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const satdb::RecordLayout* found = nullptr;
  if (!ReadDatabaseFile("import", path, bytes, found)) return false;
  const satdb::RecordLayout& layout = *found;
  std::string reason;
  std::vector<satdb::StoredRecord> records;
  if (!ToDosRecords(bytes, layout, records, reason)) {
    platform::PrintError(path + ": " + reason);
    return false;
  }
  run.oldLayout = LayoutNote(path, layout);
  for (std::size_t k = 0; k < records.size(); ++k) {
    // A record without a name is left out and raises badInput, but does not stop the merge. Its
    // number in the message counts from 1.
    if (!StoredName(records[k]).empty()) {
      run.old.push_back(records[k]);
      continue;
    }
    platform::PrintError(path + ": record " + std::to_string(k + 1) + " has no name; left out");
    run.badInput = true;
  }
  return true;
}

// The records are laid end to end with no header or separator: 10 records of 138 bytes make a file
// of 1380.
bool WriteDatabase(const std::string& path, const std::vector<satdb::StoredRecord>& records) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(records.size() * satdb::kRecordSize);
  for (const satdb::StoredRecord& record : records) {
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  std::string reason;
  if (platform::ReplaceFile(path, bytes, reason)) return true;
  platform::PrintError("satdat import: cannot write " + path + ": " + reason);
  return false;
}

int Import(const std::string& output, const std::string& merge,
           const std::vector<std::string>& files) {
  ImportRun run;
  for (const std::string& file : files) ReadKepsFile(run, file);
  // Stops before anything is written, since an output built without the old database would lack
  // the records the user asked to keep.
  if (!merge.empty() && !ReadOldDatabase(run, merge)) {
    platform::PrintError("satdat import: " + output + " not written");
    return kExitBadInput;
  }
  // Old records alone are not enough: even when the merge database was read well, no output is
  // written without at least one new set.
  if (run.sets.empty()) {
    platform::PrintError("satdat import: no element set could be read; " + output + " not written");
    return kExitBadInput;
  }
  std::vector<satdb::StoredRecord> records = MergeRecords(run.old, run.sets);
  // The old records are in memory by this point, so OUT may name the same file as --merge.
  if (!WriteDatabase(output, records)) return kExitBadInput;
  std::vector<std::string> summary;
  if (!run.oldLayout.empty()) summary.push_back(run.oldLayout);
  // The two numbers can differ: without --merge, five sets of which two are for one satellite give
  // "4 records from 5 sets read".
  summary.push_back(output + ": " + std::to_string(records.size()) + " records from " +
                    std::to_string(run.sets.size()) + " sets read");
  platform::PrintLines(summary);
  return run.badInput ? kExitBadInput : kExitOk;
}

}  // namespace

int RunImport(const std::vector<std::string>& args) {
  CommandLine line;
  int exitCode = kExitOk;
  if (!StartCommand("import", args, kOptions, kHelp, line, exitCode)) return exitCode;
  std::string output, merge;
  // Catches "--output=" as well, which is stored as an option with an empty value.
  if (!OptionValue(line, "--output", output) || output.empty()) {
    return UsageError("import", "-o OUT is missing");
  }
  // An empty value has to be refused here, because Import takes an empty merge path to mean that
  // no merge was asked for.
  if (OptionValue(line, "--merge", merge) && merge.empty()) {
    return UsageError("import", "--merge needs a database");
  }
  if (line.operands.empty()) return UsageError("import", "no FILE of keps given");
  return Import(output, merge, line.operands);
}

}  // namespace satdat
