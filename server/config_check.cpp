// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --check: the server folder looked at as a run would use it, one finding per line.
#include "server/config_check.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "bbs/config.h"
#include "bbs/extended_settings.h"
#include "bbs/fbb_conf.h"
#include "bbs/message_header.h"
#include "common/case_folding.h"
#include "common/text_rules.h"
#include "orbit/record_elements.h"
#include "platform/dos_path.h"
#include "platform/file_image.h"
#include "platform/path_facts.h"
#include "platform/text_reader.h"
#include "platform/whole_file.h"
#include "satdb/epoch_calendar.h"
#include "satdb/record_layout.h"
#include "satdb/sat_database.h"
#include "server/run_files.h"

namespace server {
namespace {

// The callsign of the shipped configuration for FBB, to be replaced by the BBS's own.
constexpr char kPlaceholderCallsign[] = "N0CALL";
// Compared with a fractional age by a strict "greater than": exactly 30 days passes, 30.5 days
// warns.
constexpr double kStaleEpochDays = 30;

using Findings = std::vector<Finding>;

// Findings stay in the order of the calls, and that order is the order of the report.
void Add(Findings& findings, Verdict verdict, std::string text) {
  findings.push_back({verdict, std::move(text)});
}

// What the BBS's own configuration says of its import file and its server folder.
struct FbbConfFacts {
  // When false, the fields below were still filled from whatever the parse left, so test this
  // before trusting them, as CheckFbbConf and CheckImport do.
  bool read = false;
  std::string reason;      // why it could not be read
  std::string importPath;  // the import key's value whole, else FBB's default
  bool importGiven = false;
  std::string serverFolder;  // the sdir key's value; empty when none
  std::string serverLine;    // the value of the first server key whose program is kepsrv
};

// The derived values are asked for even when the read fails; importPath then has to be treated as
// a mere fallback, which is why later checks branch on read.
FbbConfFacts ReadFbbConfFacts(const std::string& path) {
  FbbConfFacts facts;
  bbs::FbbConf conf;
  facts.read = bbs::ReadFbbConf(path, conf, facts.reason);
  facts.importPath = bbs::ImportPath(conf);
  // Tells a key that was written from a default that was filled in, which importPath alone cannot
  // show; only the wording of the ok line depends on it.
  facts.importGiven = bbs::LastValue(conf, "IMPORT") != nullptr;
  facts.serverFolder = bbs::ServerFolder(conf);
  facts.serverLine = bbs::KepsrvServer(conf);
  return facts;
}

// The part after the last '/': "/bbs/in/file" gives "file", a path with no '/' comes back whole,
// and one that ends in '/' gives an empty name.
std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// KEPSRV.CFG as a run reads it: the five values, then the lines after them.
bool ReadServerConfig(bbs::ServerConfig& config, std::vector<std::string>& rest) {
  platform::TextReader file;
  // OpenConfig takes the five values off the front and leaves the reader standing after them, so
  // the loop below collects just the later lines. On failure rest stays empty and the caller goes
  // on with config as it stands.
  if (!OpenConfig(file, config)) return false;
  std::string line;
  while (platform::ReadTextLine(file, line) == platform::LineRead::line) rest.push_back(line);
  platform::CloseTextReader(file);
  return true;
}

// A missing file is only a warning because a run goes on with defaults; the later checks then
// judge those defaults.
void CheckConfigFile(bool found, Findings& findings) {
  const std::string full = platform::FullPath(kConfigFile);
  if (found) {
    Add(findings, Verdict::ok, "configuration " + full);
    return;
  }
  Add(findings, Verdict::warning,
      "no configuration " + full + " can be read: a run takes the defaults (kepsrv --help)");
}

void CheckFbbConf(const CheckContext& context, const FbbConfFacts& conf, Findings& findings) {
  const std::string& path = context.fbbConfPath;
  // Stops here when the file was not read: the server and sdir findings below would otherwise
  // speak of keys nobody has seen.
  if (!conf.read) {
    Add(findings, Verdict::warning,
        "no fbb.conf at " + path + " (" + conf.reason + ")" +
            (context.fbbConfFromEnvironment ? ", named by FBBCONF"
                                            : "; set FBBCONF to the one the BBS reads") +
            ": the import file is checked against FBB's usual name " + bbs::kFbbImportName);
    return;
  }
  Add(findings, Verdict::ok,
      "fbb.conf " + path + ": import = " + bbs::ShownValue(conf.importPath) +
          (conf.importGiven ? "" : " (no import key: FBB's default)"));
  if (conf.serverLine.empty()) {
    Add(findings, Verdict::warning,
        std::string("fbb.conf declares no server that runs kepsrv: add the line '") +
            bbs::kKepsrvServerLine +
            "' (kepsrv --setup does), then restart the BBS's daemon, which reads fbb.conf "
            "only when it starts");
  } else {
    Add(findings, Verdict::ok, "fbb.conf: server = " + conf.serverLine);
  }
  // sdir is made a full path before the comparison, since the current folder is one; without an
  // sdir key there is nothing to compare.
  const std::string here = platform::CurrentFolder();
  if (!conf.serverFolder.empty() && platform::FullPath(conf.serverFolder) != here) {
    Add(findings, Verdict::warning,
        "this folder " + here + " is not fbb.conf's sdir " + conf.serverFolder +
            ", where the BBS runs its servers");
  }
}

// How to mend an import value that ends unseen; empty for any other value.
std::string ImportEndHint(const std::string& value) {
  // value.back() below needs a value that is not empty, so this relies on EndsUnseen being false
  // for an empty one. A carriage return at the end is what a file saved with CR LF line ends
  // leaves on the value, hence its own advice.
  if (!bbs::EndsUnseen(value)) return {};
  return value.back() == '\r'
             ? "; save fbb.conf with lines ended in LF alone, then restart the BBS's daemon"
             : "; end fbb.conf's import line at the name, then restart the BBS's daemon";
}

// The import file: the one file FBB reads, in a folder a run may create it in.
void CheckImport(const std::string& path, const FbbConfFacts& conf, Findings& findings) {
  // Without a path the rest would be judging the folder itself, so this one error stands alone.
  if (path.empty()) {
    Add(findings, Verdict::error, "import file: KEPSRV.CFG gives no path (its second value)");
    return;
  }
  // Remembers how many findings earlier checks left, so that the ok line at the end depends on
  // this function's own errors only.
  const std::size_t before = findings.size();
  // resolved keeps a relative path relative, which the first test needs; full is absolute and
  // serves the messages and the folder check.
  const std::string resolved = platform::ResolveDosPath(path);
  const std::string full = platform::FullPath(path);
  const std::string wanted =
      conf.read ? "the path of fbb.conf's import, " + bbs::ShownValue(conf.importPath)
                : std::string("the full path of FBB's import file");
  // The tests exclude one another, so a path gets at most one error about where it points, the
  // most basic first. The last two split on conf.read: with fbb.conf the whole path must match,
  // without it only the file name can be compared.
  if (resolved[0] != '/') {
    Add(findings, Verdict::error,
        "import file " + path + " is relative: replies go to " + full +
            ", which FBB never reads; give " + wanted);
  } else if (bbs::InServerFolder(full) && !(conf.read && path == conf.importPath)) {
    // A path inside the server folder is accepted only when fbb.conf was read and names exactly
    // that path.
    Add(findings, Verdict::error,
        "import file " + path + " lies in the server folder, where FBB never reads replies; give " +
            wanted);
  } else if (conf.read && path != conf.importPath) {
    // The strings are compared as written, not resolved: "/bbs//in" and "/bbs/in" lead to one file
    // but count as different here.
    Add(findings, Verdict::error,
        "import file " + path + " is not fbb.conf's import " + bbs::ShownValue(conf.importPath) +
            " byte for byte: FBB reads that file only" + ImportEndHint(conf.importPath));
  } else if (!conf.read && LastComponent(path) != bbs::kFbbImportName) {
    Add(findings, Verdict::error,
        "import file " + path + ": FBB on Linux reads a file named " + bbs::kFbbImportName +
            ", in lower case");
  }
  // Checked even after an error above, so one pass can report both a wrong path and a folder that
  // cannot be written. The file itself is tried only when its folder is writable, which keeps one
  // cause from being reported twice.
  const std::string folder = platform::FolderOf(full);
  std::string reason;
  if (!platform::FolderWritable(folder, reason)) {
    Add(findings, Verdict::error, "import folder " + folder + ": " + reason);
  } else {
    // A link that leads nowhere, or round in a loop, fails the run's open as a file would.
    reason = platform::WhyNotOpened(path, platform::OpenFor::appending);
    if (!reason.empty()) Add(findings, Verdict::error, "import file " + full + ": " + reason);
  }
  if (findings.size() == before) {
    Add(findings, Verdict::ok,
        "import file " + full + (conf.read ? ", fbb.conf's import" : "") +
            ", in a writable folder");
  }
}

// Compares addresses, not contents: the argument must be one of the two layout objects itself. A
// copy of kDosLayout would be answered with kDosLayout again.
const satdb::RecordLayout& OtherLayout(const satdb::RecordLayout& layout) {
  return &layout == &satdb::kDosLayout ? satdb::kLinux64Layout : satdb::kDosLayout;
}

// The newest epoch of the records with a name, as a Julian date, and that record.
double NewestEpoch(const satdb::RecordLayout& layout, std::span<const std::uint8_t> bytes,
                   satdb::SatRecord& newest) {
  // Zero doubles as "none found": if no named record has an epoch above it, newest is left
  // untouched and 0 is returned, which the caller's age test then sees as very old. Of equal
  // epochs the first record is kept.
  double latest = 0;
  // The bound leaves out a partial record at the end: with 400 bytes and 138-byte records, 0 and
  // 138 are read, and 276 is not, since 276 + 138 = 414.
  for (std::size_t at = 0; at + layout.recordSize <= bytes.size(); at += layout.recordSize) {
    satdb::SatRecord record;
    (void)satdb::DecodeRecord(layout, bytes.data() + at, record);
    // An empty name means the other fields hold nothing meaningful, so a stray epoch there must
    // not win.
    if (record.name.empty()) continue;
    const double epoch = orbit::ElementsOfRecord(record).epochJulian;
    if (epoch > latest) {
      latest = epoch;
      newest = record;
    }
  }
  return latest;
}

// Expects bytes that are not empty and whose size fits at least one layout; CheckDatabase sees to
// both first.
void CheckRecords(const std::string& full, std::span<const std::uint8_t> bytes,
                  const satdb::RecordLayout& layout, double now, Findings& findings) {
  const std::string size = std::to_string(layout.recordSize);
  // If the chosen layout gives no believable elements, the other is tried merely to word the error
  // better. Both outcomes end the check, because counts and epochs decoded at wrong offsets would
  // mean nothing.
  if (!satdb::FirstRecordsPlausible(layout, bytes)) {
    const satdb::RecordLayout& other = OtherLayout(layout);
    Add(findings, Verdict::error,
        satdb::FirstRecordsPlausible(other, bytes)
            ? "database " + full + " is read in records of " + size + " bytes, but holds " +
                  std::to_string(other.recordSize) + "-byte ones"
            : "database " + full +
                  ": its first records hold no satellite elements in either "
                  "layout (138 or 150 bytes)");
    return;
  }
  satdb::SatRecord newest;
  const double epoch = NewestEpoch(layout, bytes, newest);
  // The count is whole records by size, so records without a name are included, though NewestEpoch
  // skips them.
  Add(findings, Verdict::ok,
      "database " + full + ": " + std::to_string(bytes.size() / layout.recordSize) +
          " records of " + size + " bytes, newest epoch " + satdb::FormatRealEpoch(newest));
  // Reachable because the caller accepts a size that fits either layout: 300 bytes is two records
  // of 150, but read as 138 it is two records and 24 bytes over.
  if (bytes.size() % layout.recordSize != 0) {
    Add(findings, Verdict::warning,
        "database " + full + " ends in a partial record of " +
            std::to_string(bytes.size() % layout.recordSize) + " bytes, which is not read");
  }
  // Both are Julian dates, so the difference is in days. An epoch in the future gives a negative
  // age and no warning; the message drops the fraction, showing 30 for 30.5.
  const double age = now - epoch;
  if (age > kStaleEpochDays) {
    Add(findings, Verdict::warning,
        "the newest epoch is " + std::to_string(static_cast<long long>(age)) +
            " days old: the keps need updating (the package's kepsrv-update.timer, FBB's satupdat, "
            "or satdat import)");
  }
}

// How to build a missing or empty database: satdat from the element sets installed with
// kepsrv, or kepsrv --setup, which does the same.
std::string BuildHint(const std::string& full, const std::string& elements) {
  // An empty path means the installed sets are unknown, so it is not looked up. Only a regular
  // file is named in the command; otherwise the hint shows FILE for the sysop to fill in.
  const bool shipped =
      !elements.empty() && platform::LookAt(elements).kind == platform::PathKind::regular;
  return "; build it with: satdat import -o " + full + " " +
         (shipped ? elements + " (or kepsrv --setup)"
                  : std::string("FILE (element sets: NASA two-line sets or OMM)"));
}

void CheckDatabase(const std::string& path, const CheckContext& context, Findings& findings) {
  if (path.empty()) {
    Add(findings, Verdict::error, "database: KEPSRV.CFG gives no path (its first value)");
    return;
  }
  const std::string full = platform::FullPath(path);
  // The bytes up to the size the file has when opened, as a run reads them, a trailing
  // partial record too.
  std::vector<std::uint8_t> bytes;
  platform::ReadOnlyFile file;
  // Appends each piece in the order it arrives and returns its full size, as all of it has been
  // taken.
  const auto keep = [&bytes](std::span<const std::uint8_t> unused, std::size_t) {
    bytes.insert(bytes.end(), unused.begin(), unused.end());
    return unused.size();
  };
  // Reading is tried only once the open has succeeded; a failure of either ends in the same error.
  if (!platform::OpenReadOnly(file, platform::ResolvePath(path)) ||
      !platform::ReadPieces(file, keep)) {
    // Only a missing file earns the build hint: building anew is no answer to a file that exists
    // but cannot be read.
    const bool missing =
        platform::LookAt(platform::ResolveDosPath(path)).kind == platform::PathKind::missing;
    Add(findings, Verdict::error,
        "database " + full + ": " + platform::WhyNotOpened(path, platform::OpenFor::records) +
            (missing ? BuildHint(full, context.elementsPath) : std::string()));
    return;
  }
  const double now = context.now;
  // Emptiness has to be tested first, since 0 divides evenly by both record sizes and would pass
  // as a fitting file. After that one fitting size is enough: 300 passes through 150, while 400
  // leaves 124 and 100 and is refused. A size such as 3450 fits both (25 or 23 records), so
  // DetectLayout decides from the bytes.
  if (bytes.empty()) {
    Add(findings, Verdict::error,
        "database " + full + " is empty" + BuildHint(full, context.elementsPath));
  } else if (bytes.size() % satdb::kDosLayout.recordSize != 0 &&
             bytes.size() % satdb::kLinux64Layout.recordSize != 0) {
    Add(findings, Verdict::error,
        "database " + full + ": its " + std::to_string(bytes.size()) +
            " bytes fit neither record layout (138 or 150 bytes a record)");
  } else {
    CheckRecords(full, bytes, satdb::DetectLayout(bytes), now, findings);
  }
}

// Opens the file for real and closes it without reading, so the finding speaks of access, not of
// content: an empty help file is ok too.
void CheckHelp(const std::string& path, Findings& findings) {
  const std::string full = platform::FullPath(path);
  platform::TextReader file;
  if (!platform::OpenTextReader(file, path)) {
    Add(findings, Verdict::error,
        "help file " + full + ": " + platform::WhyNotOpened(path, platform::OpenFor::reading));
    return;
  }
  platform::CloseTextReader(file);
  Add(findings, Verdict::ok, "help file " + full);
}

void CheckCallsign(const bbs::ServerConfig& config, Findings& findings) {
  const std::string& callsign = config.callsign;
  // The order matters: the placeholder itself keeps to six letters and digits, so it gets past
  // this test and needs the one after it.
  if (!bbs::CallsignSignsOnFbb(callsign)) {
    Add(findings, Verdict::error,
        "callsign '" + callsign +
            "': FBB drops every message signed so (at most six letters and digits)");
  } else if (callsign == kPlaceholderCallsign) {
    Add(findings, Verdict::warning,
        "callsign " + callsign + " is the sample's placeholder: give the BBS's own callsign");
  } else {
    Add(findings, Verdict::ok, "callsign " + callsign);
  }
  // Stated whatever the callsign test found, and as ok for every value: it informs and does not
  // judge.
  Add(findings, Verdict::ok,
      "maximum reply size " + std::to_string(config.maxReplySize) + " bytes");
}

// KEPSRV.LOG, or the file its link leads to: appended to, or created in a writable folder.
void CheckRunLog(Findings& findings) {
  // When the log is a link with a known target, the ok line names the target, as that is where the
  // lines end up.
  const platform::PathFacts facts = platform::LookAt(kLogFile);
  const std::string full =
      facts.link && !facts.linkTarget.empty() ? facts.linkTarget : platform::FullPath(kLogFile);
  const std::string reason = platform::WhyNotOpened(kLogFile, platform::OpenFor::appending);
  if (!reason.empty()) {
    // The reason names a link's target itself.
    Add(findings, Verdict::error, "run log " + platform::FullPath(kLogFile) + ": " + reason);
  } else {
    Add(findings, Verdict::ok, "run log " + full);
  }
}

// The settings are applied to a local object that is then dropped; what counts is the reason each
// line gives for being refused.
void CheckSettings(const std::vector<std::string>& lines, Findings& findings) {
  bbs::ExtendedSettings settings;
  bool any = false;
  for (const std::string& text : lines) {
    const bbs::SettingLine line = bbs::ClassifySettingLine(text);
    // Lines that are not settings at all are passed over without a finding and do not set any.
    if (line.kind == bbs::SettingLineKind::other) continue;
    any = true;
    // Called for unknown names as well, and its reason is looked at first, so a line gets one
    // finding even if it is both refused and unknown.
    const std::string reason = bbs::ApplySetting(line, settings);
    if (!reason.empty()) {
      Add(findings, Verdict::error,
          "setting '" + line.text + "': " + reason + "; the default is kept");
    } else if (line.kind == bbs::SettingLineKind::unknown) {
      Add(findings, Verdict::error,
          "unknown setting '" + line.name + "' ignored; known: " + bbs::KnownSettingNames());
    } else {
      Add(findings, Verdict::ok, "setting " + line.text);
    }
  }
  // A refused or unknown setting has already set any, so this line appears only when no line
  // looked like a setting.
  if (!any) {
    Add(findings, Verdict::ok,
        "no extended settings: each keeps its default (" + bbs::KnownSettingNames() + ")");
  }
}

}  // namespace

std::vector<Finding> CheckServerFolder(const CheckContext& context) {
  Findings findings;
  bbs::ServerConfig config;
  std::vector<std::string> rest;
  // Must come first: it fills config and rest, which the checks below take their values from,
  // whether or not the file could be read.
  CheckConfigFile(ReadServerConfig(config, rest), findings);
  // Read once and shared, so that the fbb.conf findings and the import check judge the same
  // values.
  const FbbConfFacts conf = ReadFbbConfFacts(context.fbbConfPath);
  CheckFbbConf(context, conf, findings);
  CheckImport(config.importPath, conf, findings);
  CheckDatabase(config.databasePath, context, findings);
  CheckHelp(config.helpPath, findings);
  CheckCallsign(config, findings);
  CheckRunLog(findings);
  CheckSettings(rest, findings);
  return findings;
}

// The error case leaves the switch for the return below it, so a value outside the enumeration
// would also be shown as an error, and each path returns text.
std::string FindingLine(const Finding& finding) {
  switch (finding.verdict) {
    case Verdict::ok: return "ok: " + finding.text;
    case Verdict::warning: return "warning: " + finding.text;
    case Verdict::error: break;
  }
  return "ERROR: " + finding.text;
}

// Warnings do not count against a run, and an empty list gives true.
bool RunWouldDeliver(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    if (finding.verdict == Verdict::error) return false;
  }
  return true;
}

}  // namespace server
