// SPDX-License-Identifier: GPL-2.0-or-later
// satdat import: a database built from keps text, optionally merged with an older one.
#include "satdat/import_command.h"

#include <cstdint>
#include <span>

#include "common/control_bytes.h"
#include "formats/keps_fields.h"
#include "formats/keps_scanner.h"
#include "platform/terminal.h"
#include "platform/whole_file.h"
#include "satdat/command_line.h"
#include "satdat/database_file.h"
#include "satdat/database_merge.h"
#include "satdat/element_file.h"
#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdat {
namespace {

constexpr char kHelp[] =
    "usage: satdat import -o OUT [--merge DB] [--max-age DAYS] [--quiet] FILE...\n"
    "\n"
    "Builds the satellite database OUT (138-byte records, as the BBS and KEPSRV read them)\n"
    "from the element sets in each FILE, in the form its content shows: keps text (NASA\n"
    "two-line sets, with or without a name line, and AMSAT blocks as bulletins print them\n"
    "and as KEPSRV answers with them; mail headers and other text between the sets are\n"
    "passed over), or an Orbit Mean-Elements Message (OMM) in CSV, XML, JSON or KVN, as\n"
    "CelesTrak and Space-Track publish them. CR LF, CR and LF line ends are read, and a\n"
    "UTF-8 byte order mark is passed over; UTF-16 text is refused.\n"
    "\n"
    "  -o, --output OUT  the database to write (a new file, renamed into place)\n"
    "  --merge DB        keep DB's records too; of two sets of one satellite the newer wins\n"
    "                    (DB in the 138-byte layout or the 150-byte one, chosen as KEPSRV\n"
    "                    chooses it and named on standard output; a file that is not a\n"
    "                    database is refused)\n"
    "  --max-age DAYS    drop every record whose epoch is more than DAYS days before the\n"
    "                    newest epoch of OUT (decayed satellites; the BBS's updater drops\n"
    "                    sets older than 100 days)\n"
    "  -q, --quiet       nothing on success but the sets skipped (for cron)\n"
    "\n"
    "Per catalog number the set with the newest epoch is kept (the later one on a tie), with\n"
    "its name. Records are sorted by name, then catalog number. A set that cannot be read,\n"
    "or whose elements are not physically sound, is skipped with a message naming its file,\n"
    "line, satellite and fault: the inclination must be 0 to 180 degrees; the node, the\n"
    "argument of perigee and the mean anomaly 0 to below 360; the eccentricity 0 to below 1;\n"
    "the mean motion 0.05 to 17.04 rev/day (a circular orbit at the Earth's surface); the\n"
    "decay rate and B* what the two-line form holds (below 1 and 1e9 in size).\n"
    "An OMM file that is not well-formed or is cut short gives no set at all. Catalog\n"
    "numbers of up to nine digits are kept whole.\n"
    "Control bytes in a name are stored as blanks, a name beginning with \"/\" is kept, and an\n"
    "OMM name longer than 17 characters is cut; each is reported on standard error.\n"
    "Standard error ends with the summary: records written, sets read, the records new,\n"
    "updated, unchanged and dropped, and the sets skipped. Memory grows with the satellites\n"
    "kept, not with the sets read.\n"
    "\n"
    "Exit codes:\n"
    "  0  OUT was written from the sets that could be read (sets skipped are named above)\n"
    "  1  OUT was not written: no set could be read, DB could not be read or is no\n"
    "     database, or OUT could not be written\n"
    "  2  wrong arguments\n";

const std::vector<OptionDef> kOptions = {
    {"-o", "--output", true},
    {nullptr, "--merge", true},
    {nullptr, "--max-age", true},
    {"-q", "--quiet", false},
};

struct ImportRun {
  NewestRecords sets;       // the newest set of each satellite of the files read so far
  std::size_t read = 0;     // the sets read and kept of all files
  std::size_t skipped = 0;  // the sets skipped, each named on standard error
  std::vector<satdb::StoredRecord> old;
  std::string oldLayout;  // how the database merged with was read
  bool quiet = false;
};

void ReportProblem(ImportRun& run, const std::string& file, const formats::KepsProblem& problem) {
  std::string satellite =
      problem.satellite.empty() ? "" : common::BlankControlBytes(problem.satellite) + ": ";
  platform::PrintError(file + ":" + std::to_string(problem.line) + ": " + satellite + problem.text +
                       "; set skipped");
  ++run.skipped;
}

// A name with control bytes is stored with blanks for them, and one beginning with "/" as it
// is (the server puts a blank before such a line); both are reported, neither is an error.
void CheckName(const ImportRun& run, const std::string& file, formats::KepsSet& set) {
  std::string& name = set.record.name;
  std::string where = file + ":" + std::to_string(set.line) + ": ";
  std::string safe = common::BlankControlBytes(name);
  if (safe != name && !run.quiet) {
    platform::PrintError(where + "name \"" + safe + "\": control bytes stored as blanks");
  }
  name = safe;
  if (!name.empty() && name[0] == '/' && !run.quiet) {
    platform::PrintError(where + "name \"" + name +
                         "\" begins with \"/\"; KEPSRV writes a blank before it in replies");
  }
}

// An OMM name longer than the record's 17 characters is cut, as the BBS's own updater cuts a
// two-line name; being new in OMM, the cut is told.
void CheckLength(const ImportRun& run, const std::string& file, const formats::KepsSet& set) {
  const std::string& name = set.record.name;
  if (name.size() <= satdb::kNameBytes || run.quiet) return;
  platform::PrintError(file + ":" + std::to_string(set.line) + ": name \"" + name +
                       "\" cut to the record's 17 characters: \"" +
                       name.substr(0, satdb::kNameBytes) + "\"");
}

// The sets of one file, kept apart until the file is read to its end: a broken OMM file gives
// none of them.
void ReadKepsFile(ImportRun& run, const std::string& file) {
  NewestRecords fileSets;
  ElementFile read;
  formats::ElementSink sink{
      [&](formats::KepsSet& set) {
        if (read.form != ElementForm::keps) CheckLength(run, file, set);
        CheckName(run, file, set);
        OfferRecord(fileSets, StoreSet(set));
      },
      [&](const formats::KepsProblem& problem) { ReportProblem(run, file, problem); }};
  std::string reason;
  if (!ReadElementFile(file, sink, read, reason)) {
    platform::PrintError("satdat import: cannot read " + file + ": " + reason);
    return;
  }
  if (!read.broken.empty()) {
    platform::PrintError(file + ":" + std::to_string(read.brokenLine) + ": " + read.broken +
                         "; no set of this file is read (" + FormName(read.form) + ")");
    return;
  }
  if (read.sets == 0 && read.problems == 0) {
    std::string line = std::to_string(read.longLine);
    platform::PrintError(
        read.longLine == 0
            ? file + ": no element sets in it (read as " + FormName(read.form) + ")"
            : file + ":" + line + ": no element sets in it (read as keps text; line " + line +
                  " has 255 characters or more; no keps line is so long)");
  }
  run.read += read.sets;
  if (run.sets.records.empty()) {
    run.sets = std::move(fileSets);
    return;
  }
  for (const satdb::StoredRecord& record : fileSets.records) OfferRecord(run.sets, record);
}

// The records of the database to merge with; false when it cannot be read whole or is no
// database. An old record without a name, or one that does not read as a satellite, is left
// out and named.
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
  std::string note = ImplausibleNote(path, bytes, layout);
  if (!note.empty()) {
    platform::PrintError(note + "; it is no database to merge with");
    return false;
  }
  bytes = {};
  run.oldLayout = LayoutNote(path, layout);
  // The records kept are moved up in place, so that the old database is held once.
  std::size_t kept = 0;
  for (std::size_t k = 0; k < records.size(); ++k) {
    std::string number = std::to_string(k + 1);
    if (StoredName(records[k]).empty()) {
      platform::PrintError(path + ": record " + number + " has no name; left out");
    } else if (!satdb::PlausibleRecord(satdb::kDosLayout, records[k].data())) {
      platform::PrintError(path + ": record " + number + " does not read as a satellite; left out");
    } else {
      records[kept++] = records[k];
    }
  }
  records.resize(kept);
  run.old = std::move(records);
  return true;
}

bool WriteDatabase(const std::string& path, const std::vector<satdb::StoredRecord>& records) {
  // The records lie one after the other, 138 bytes each, as the file holds them.
  static_assert(sizeof(satdb::StoredRecord) == satdb::kRecordSize);
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(records.data()),
                                      records.size() * satdb::kRecordSize);
  std::string reason;
  if (platform::ReplaceFile(path, bytes, reason)) return true;
  platform::PrintError("satdat import: cannot write " + path + ": " + reason);
  return false;
}

std::string Summary(const std::string& output, const ImportRun& run, std::size_t records,
                    const MergeSummary& merged) {
  std::string summary = output + ": " + std::to_string(records) + " records from " +
                        std::to_string(run.read) + " sets read: " + std::to_string(merged.added) +
                        " new, " + std::to_string(merged.updated) + " updated, " +
                        std::to_string(merged.unchanged) + " unchanged, " +
                        std::to_string(merged.dropped) + " dropped";
  if (run.skipped != 0) summary += "; " + std::to_string(run.skipped) + " sets skipped";
  return summary;
}

int Import(const std::string& output, const std::string& merge, double maxAge, bool quiet,
           const std::vector<std::string>& files) {
  ImportRun run;
  run.quiet = quiet;
  for (const std::string& file : files) ReadKepsFile(run, file);
  if (!merge.empty() && !ReadOldDatabase(run, merge)) {
    platform::PrintError("satdat import: " + output + " not written");
    return kExitBadInput;
  }
  if (run.sets.records.empty()) {
    platform::PrintError("satdat import: no element set could be read; " + output + " not written");
    return kExitBadInput;
  }
  MergeSummary merged;
  std::vector<satdb::StoredRecord> records =
      MergeNewest(run.old, std::move(run.sets), maxAge, &merged);
  run.old = {};
  if (!WriteDatabase(output, records)) return kExitBadInput;
  if (quiet) return kExitOk;
  if (!run.oldLayout.empty()) platform::PrintLines({run.oldLayout});
  platform::PrintError(Summary(output, run, records.size(), merged));
  return kExitOk;
}

// DAYS of --max-age: a number of days, 0 or more.
bool ReadMaxAge(const CommandLine& line, double& days) {
  std::string text;
  days = kKeepEveryAge;
  if (!OptionValue(line, "--max-age", text)) return true;
  return formats::ParseReal(text, days) && days >= 0;
}

}  // namespace

int RunImport(const std::vector<std::string>& args) {
  CommandLine line;
  int exitCode = kExitOk;
  if (!StartCommand("import", args, kOptions, kHelp, line, exitCode)) return exitCode;
  std::string output, merge;
  if (!OptionValue(line, "--output", output) || output.empty()) {
    return UsageError("import", "-o OUT is missing");
  }
  if (OptionValue(line, "--merge", merge) && merge.empty()) {
    return UsageError("import", "--merge needs a database");
  }
  double maxAge = kKeepEveryAge;
  if (!ReadMaxAge(line, maxAge)) return UsageError("import", "--max-age needs a number of days");
  if (line.operands.empty()) return UsageError("import", "no FILE of keps given");
  std::string flag;
  bool quiet = OptionValue(line, "--quiet", flag);
  return Import(output, merge, maxAge, quiet, line.operands);
}

}  // namespace satdat
