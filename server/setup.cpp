// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --setup: a server folder made ready from the BBS's own fbb.conf, run by the sysop.
#include "server/setup.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "bbs/config.h"
#include "bbs/extended_settings.h"
#include "bbs/fbb_conf.h"
#include "bbs/message_header.h"
#include "common/text_rules.h"
#include "platform/path_facts.h"
#include "platform/program.h"
#include "platform/whole_file.h"
#include "server/run_files.h"

namespace server {
namespace {

constexpr char kBackupSuffix[] = ".bak";
constexpr char kHelpDefault[] = "KEPSRV.HLP";
constexpr char kLocatorSetting[] = "locator";
// The number of value lines that come before the extended settings. It sizes the table in
// SetUpConfig and tells EditConfig where the settings begin.
constexpr std::size_t kValueCount = 5;
// The most links followed to the file a name leads to.
constexpr int kLinksFollowed = 8;

// KEPSRV.CFG as written when there is none.
constexpr std::array<const char*, 3> kNewConfigHead = {
    "; KEPSRV.CFG, written by kepsrv --setup from the BBS's fbb.conf: the satellite",
    "; database, FBB's import file, the help file, the callsign that signs the replies",
    "; and the largest reply in bytes; extended settings (kepsrv(1)) after them.",
};

// What the steps of one setup share: the outcome they add lines to and the context they read. Both
// are references, so they must outlive the Step.
struct Step {
  SetupOutcome& outcome;
  const SetupContext& context;

  void Say(std::string line) { outcome.lines.push_back(std::move(line)); }
  // Marks the setup as failed but stops nothing: the caller decides whether to return, and the
  // steps after it still run.
  void Fail(std::string line) {
    outcome.failed = true;
    Say("ERROR: " + std::move(line));
  }
  // For a failure that leaves the rest of the setup without a footing. It sets fatal and, through
  // Fail, failed too; returning at once is left to the caller.
  void Stop(std::string line) {
    outcome.fatal = true;
    Fail(std::move(line));
  }
  std::string Would(const std::string& done, const std::string& wouldBe) const {
    return context.dryRun ? wouldBe : done;
  }
};

// The file a name leads to, its links followed; the name itself, made full, when it is none.
std::string FileBehind(const std::string& name) {
  std::string path = platform::FullPath(name);
  // The bound ends a circle of links. After eight links the path reached is returned as it is,
  // even when it is a link itself.
  for (int i = 0; i < kLinksFollowed; ++i) {
    const platform::PathFacts facts = platform::LookAt(path);
    if (!facts.link || facts.linkTarget.empty()) break;
    path = facts.linkTarget;
  }
  return path;
}

// A view of the same memory, not a copy: the text must live as long as the span is used.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Replaces the file at path with text, its old bytes kept first in path.bak.
bool Replace(Step& step, const std::string& path, const std::vector<std::uint8_t>* old,
             const std::string& text) {
  std::string reason;
  // The backup comes before the file itself is touched, so that a failure here leaves the only
  // copy of the old bytes in place. old is null for a file that did not exist, and then no backup
  // is made.
  if (old != nullptr && !platform::ReplaceFile(path + kBackupSuffix, *old, reason)) {
    step.Fail("backup " + path + kBackupSuffix + ": " + reason + "; " + path + " left as it was");
    return false;
  }
  if (!platform::ReplaceFile(path, Bytes(text), reason)) {
    step.Fail(path + ": " + reason + "; left as it was");
    return false;
  }
  return true;
}

std::string BackupNote(const std::string& path, bool existed) {
  return existed ? " (the old one kept as " + path + kBackupSuffix + ")" : "";
}

// --- KEPSRV.CFG ---

struct ConfigValue {
  const char* name;   // as the sysop knows it
  std::string value;  // what the line is to hold
  bool keepSet;       // a value the sysop gave is kept
};

// One line of the file: its text without the LF, and the CR before it.
struct TextLine {
  std::string text;
  bool carriageReturn = false;
};

// Takes a text apart so that JoinLines can put the same bytes together again. The CR is remembered
// for each line, so a file with mixed line ends keeps them: "A\r\nB" becomes "A" with a CR and "B"
// without, and endsInLineFeed tells that no LF follows the B.
std::vector<TextLine> SplitLines(std::string_view text, bool& endsInLineFeed) {
  std::vector<TextLine> lines;
  for (std::string_view line : common::LinesOf(text, endsInLineFeed)) {
    TextLine split;
    split.carriageReturn = !line.empty() && line.back() == '\r';
    if (split.carriageReturn) line.remove_suffix(1);
    split.text = std::string(line);
    lines.push_back(std::move(split));
  }
  return lines;
}

std::string JoinLines(const std::vector<TextLine>& lines, bool endsInLineFeed) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i].text;
    if (lines[i].carriageReturn) text += '\r';
    // Between lines the LF is certain; after the last one it depends on endsInLineFeed.
    // SetUpConfig compares old and new text byte by byte, so an LF too many would show up as a
    // change.
    if (i + 1 < lines.size() || endsInLineFeed) text += '\n';
  }
  return text;
}

// A comment line that would be a known setting of this name without its comment mark.
bool IsCommentedSetting(const std::string& text, std::string_view name) {
  if (!bbs::IsConfigComment(text)) return false;
  // The blanks before the mark, the mark itself and the blanks after it are taken off, so "  ;
  // locator=JO62" is classified as "locator=JO62".
  const std::string_view rest = common::TrimLeft(common::TrimLeft(text).substr(1));
  const bbs::SettingLine line = bbs::ClassifySettingLine(rest);
  return line.kind == bbs::SettingLineKind::known && line.name == name;
}

// The locator line to add, or empty when fbb.conf's qraloc is none KEPSRV reads.
std::string LocatorLine(const std::string& locator) {
  if (locator.empty()) return {};
  const std::string text = std::string(kLocatorSetting) + "=" + locator;
  // The line is tried on settings that are thrown away: an empty answer from ApplySetting means it
  // was accepted. A locator is thus held to the same rule as one read from the file.
  bbs::ExtendedSettings settings;
  return bbs::ApplySetting(bbs::ClassifySettingLine(text), settings).empty() ? text : std::string();
}

// The new text of KEPSRV.CFG; each change said in a line.
std::string EditConfig(std::string_view oldText, const std::array<ConfigValue, kValueCount>& values,
                       const std::string& locatorLine, std::vector<std::string>& changes) {
  bool endsInLineFeed = true;
  std::vector<TextLine> lines = SplitLines(oldText, endsInLineFeed);
  // Lines added below take the line end of the file's first line; a new file gets a plain LF.
  const bool carriageReturns = !lines.empty() && lines.front().carriageReturn;
  std::size_t valueCount = 0;
  std::size_t afterValues = 0;  // the line after the fifth value
  bool locatorSet = false;
  std::size_t commentedLocator = 0;  // 0: none (it lies after a value, never at line 0)
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TextLine& line = lines[i];
    if (bbs::IsConfigComment(line.text)) {
      // Only a comment below the fifth value can become the setting, because a line further up
      // would be read as one of the values. The first such comment is taken.
      if (valueCount == kValueCount && commentedLocator == 0 &&
          IsCommentedSetting(line.text, kLocatorSetting)) {
        commentedLocator = i;
      }
      continue;
    }
    if (valueCount == kValueCount) {
      const bbs::SettingLine setting = bbs::ClassifySettingLine(line.text);
      if (setting.kind == bbs::SettingLineKind::known && setting.name == kLocatorSetting) {
        locatorSet = true;
      }
      continue;
    }
    // Values are known by position alone: the first line that is no comment is paired with
    // values[0], the next with values[1], and so on. The order of the table in SetUpConfig must
    // therefore be the order of the file.
    const ConfigValue& wanted = values[valueCount++];
    afterValues = i + 1;
    const std::string_view now = common::Trim(line.text);
    // A keepSet line is left alone as long as it holds something; an empty one is filled with the
    // default.
    if (now == wanted.value || (wanted.keepSet && !now.empty())) continue;
    changes.push_back(std::string(wanted.name) + " (line " + std::to_string(i + 1) + "): '" +
                      std::string(now) + "' becomes '" + wanted.value + "'");
    // The indent stays and the rest of the line goes: "  OLD  " has 7 characters, 5 without its
    // left blanks, so 2 blanks are kept before the new value. The CR is held apart in the TextLine
    // and survives.
    const std::size_t indent = line.text.size() - common::TrimLeft(line.text).size();
    line.text = line.text.substr(0, indent) + wanted.value;
  }
  if (lines.empty()) {
    for (const char* head : kNewConfigHead) lines.push_back({head, false});
  }
  if (valueCount < kValueCount && !endsInLineFeed) endsInLineFeed = true;
  // Goes on where the loop above stopped, so a file with three values gets just the fourth and
  // fifth, at its end.
  for (; valueCount < kValueCount; ++valueCount) {
    const ConfigValue& wanted = values[valueCount];
    lines.push_back({wanted.value, carriageReturns});
    afterValues = lines.size();
    changes.push_back(std::string(wanted.name) + " (line " + std::to_string(lines.size()) +
                      ") added: '" + wanted.value + "'");
  }
  // A locator already set stays, whatever it holds, even when fbb.conf names another.
  if (!locatorSet && !locatorLine.empty()) {
    if (commentedLocator != 0) {
      lines[commentedLocator].text = locatorLine;
      changes.push_back("the locator (line " + std::to_string(commentedLocator + 1) +
                        ", a comment until now): " + locatorLine);
    } else {
      if (afterValues == lines.size()) endsInLineFeed = true;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(afterValues),
                   {locatorLine, carriageReturns});
      changes.push_back("the locator (line " + std::to_string(afterValues + 1) +
                        ") added: " + locatorLine);
    }
  }
  return JoinLines(lines, endsInLineFeed);
}

// The five values as a run of this folder reads them now (the defaults where there is no file).
bbs::ServerConfig ValuesNow() {
  platform::TextReader file;
  bbs::ServerConfig config;
  if (OpenConfig(file, config)) platform::CloseTextReader(file);
  return config;
}

void SetUpConfig(Step& step, const bbs::FbbConf& conf, const std::string& database) {
  const std::string path = FileBehind(kConfigFile);
  std::vector<std::uint8_t> old;
  std::string reason;
  const bool existed = platform::ReadWholeFile(path, old, reason);
  // A missing file is the normal first setup and leaves old empty. A file that is there but cannot
  // be read ends this step, since its text would otherwise be replaced by a new one without a
  // backup.
  if (!existed && platform::LookAt(path).kind != platform::PathKind::missing) {
    step.Fail("configuration " + path + ": " + reason + "; left as it was");
    return;
  }
  std::string callsign = bbs::BbsCallsign(conf);
  if (!bbs::CallsignSignsOnFbb(callsign)) {
    step.Fail("fbb.conf's callsign '" + callsign +
              "' cannot sign messages on FBB (at most six letters and digits before its "
              "first '.'): KEPSRV.CFG's callsign left as it is");
    // The callsign in use now, or KEPSRV for a new file, stands in for the refused one, so that
    // the other values can still be set. The step counts as failed all the same.
    callsign = existed ? ValuesNow().callsign : std::string("KEPSRV");
  }
  // In the order of the lines in KEPSRV.CFG. The values marked false follow fbb.conf at each
  // setup; those marked true are written just where the line is empty or absent.
  const std::array<ConfigValue, kValueCount> values = {{
      {"the database", database, false},
      {"the import file", bbs::ImportPath(conf), false},
      {"the help file", kHelpDefault, true},
      {"the callsign", callsign, false},
      {"the largest reply", std::to_string(bbs::kDefaultMaxReplySize), true},
  }};
  const std::string locator = bbs::BbsLocator(conf);
  const std::string locatorLine = LocatorLine(locator);
  // Said but not counted as a failure: KEPSRV.CFG is written without a locator.
  if (!locator.empty() && locatorLine.empty()) {
    step.Say("fbb.conf's qraloc '" + locator +
             "' is no Maidenhead locator of 4, 6 or 8 characters: no locator set");
  }
  std::vector<std::string> changes;
  const std::string oldText(old.begin(), old.end());
  const std::string text = EditConfig(oldText, values, locatorLine, changes);
  // A second setup with the same fbb.conf ends here, so the backup of the first is not replaced by
  // a copy of the new file.
  if (text == oldText) {
    step.Say("unchanged: configuration " + path + " holds fbb.conf's values already");
    return;
  }
  for (const std::string& change : changes) {
    step.Say(step.Would("", "would change: ") + "configuration " + path + ": " + change);
  }
  // Comes after the changes have been said, so a dry run lists the same changes as a real one.
  if (step.context.dryRun) return;
  if (!Replace(step, path, existed ? &old : nullptr, text)) return;
  step.Say((existed ? "written: configuration " : "created: configuration ") + path +
           BackupNote(path, existed));
}

// --- fbb.conf ---

void SetUpServerLine(Step& step, bbs::FbbConf conf, const std::string& path,
                     const std::vector<std::uint8_t>& old) {
  // conf is this function's own copy: the edits below reach the disk through Replace alone, and a
  // dry run can make them freely to learn what would change.
  const bool remove = step.context.remove;
  std::string change;
  if (remove) {
    const std::size_t removed = bbs::RemoveKepsrvServers(conf);
    if (removed == 0) {
      step.Say("unchanged: fbb.conf " + path + " declares no server that runs kepsrv");
      return;
    }
    change = "server line" + std::string(removed == 1 ? "" : "s") + " that run" +
             (removed == 1 ? "s" : "") + " kepsrv taken out";
  } else {
    // False means that a server running kepsrv is declared already. The line then stays as it is
    // and is shown in the message, so repeated setups do not add a second one.
    if (!bbs::AddKepsrvServer(conf)) {
      step.Say("unchanged: fbb.conf " + path + " declares server = " + bbs::KepsrvServer(conf));
      return;
    }
    change = "added '" + std::string(bbs::kKepsrvServerLine) + "'";
  }
  const std::string restart =
      "; restart the BBS's daemon xfbbd, which reads fbb.conf only when it starts";
  if (step.context.dryRun) {
    step.Say("would change: fbb.conf " + path + ": " + change);
    return;
  }
  if (!Replace(step, path, &old, bbs::FbbConfText(conf))) return;
  step.Say("written: fbb.conf " + path + ": " + change + BackupNote(path, true) + restart);
}

// --- the database ---

void SetUpDatabase(Step& step, const std::string& database) {
  const platform::PathFacts facts = platform::LookAt(database);
  // A database with something in it is kept and not rebuilt, whatever its contents; its size is
  // all that is looked at. An empty regular file goes on to be built like a missing one.
  if (facts.kind == platform::PathKind::regular && facts.size > 0) {
    step.Say("unchanged: database " + database + " holds " + std::to_string(facts.size) + " bytes");
    return;
  }
  if (facts.kind != platform::PathKind::missing && facts.kind != platform::PathKind::regular) {
    step.Fail("database " + database + " is not a regular file");
    return;
  }
  const std::string folder = platform::FolderOf(database);
  if (platform::LookAt(folder).kind != platform::PathKind::folder) {
    step.Fail("database " + database + ": no folder " + folder +
              " (the BBS's daemon makes its folders on its first start; README.md, Install "
              "into FBB)");
    return;
  }
  const std::string& elements = step.context.elementsPath;
  // The command as the sysop could type it, for the messages. The run below passes its arguments
  // as a list and adds --quiet.
  const std::string command = "satdat import -o " + database + " " + elements;
  if (platform::LookAt(elements).kind != platform::PathKind::regular) {
    step.Fail("database " + database + " is " +
              (facts.kind == platform::PathKind::missing ? "missing" : "empty") +
              ", and no element sets are at " + elements +
              ": build it from sets of your own with satdat import -o " + database + " FILE");
    return;
  }
  // Placed after the checks, so a dry run also reports a missing folder or missing element sets as
  // errors.
  if (step.context.dryRun) {
    step.Say("would build: database " + database + " from " + elements + " (" + command + ")");
    return;
  }
  const platform::ProgramEnd end = platform::RunProgram(
      step.context.satdatProgram, {"import", "--quiet", "-o", database, elements});
  // Two failures are told apart: a program that could not be run gives its reason, one that ran
  // gives its exit code.
  if (!end.ran || end.exitCode != 0) {
    step.Fail("database " + database + ": " + step.context.satdatProgram + " " +
              (end.ran ? "exited " + std::to_string(end.exitCode) : end.reason) + " (" + command +
              ")");
    return;
  }
  step.Say("built: database " + database + " from " + elements);
}

// The database's path from fbb.conf's data folder.
std::string DatabasePath(const bbs::FbbConf& conf) {
  // Trailing slashes are dropped, so "/var/fbb//" becomes "/var/fbb"; a lone "/" stays. No
  // separator is added between folder and name here.
  std::string data = bbs::DataFolder(conf);
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  return data + bbs::kFbbDatabaseName;
}

}  // namespace

SetupOutcome SetUpServerFolder(const SetupContext& context) {
  SetupOutcome outcome;
  Step step{outcome, context};
  // Made a full path before the folder may change below, so that a relative name still leads to
  // the same file when SetUpServerLine writes it.
  const std::string confPath = FileBehind(context.fbbConfPath);
  bbs::FbbConf conf;
  std::vector<std::uint8_t> old;
  std::string reason;
  if (!platform::ReadWholeFile(confPath, old, reason)) {
    step.Stop("cannot read fbb.conf " + context.fbbConfPath + " (" + reason + ")" +
              (context.fbbConfFromEnvironment ? ", named by FBBCONF" : "") +
              ": make it from FBB's sample /usr/share/doc/fbb/examples/fbb.conf.sample as "
              "README.md's Install into FBB says, or set FBBCONF to the one the BBS reads");
    return outcome;
  }
  conf = bbs::ParseFbbConf(std::string_view(reinterpret_cast<const char*>(old.data()), old.size()));
  // Taking the server out touches fbb.conf alone: KEPSRV.CFG and the database stay, and the folder
  // is not changed.
  if (context.remove) {
    SetUpServerLine(step, conf, confPath, old);
    return outcome;
  }
  const std::string import = bbs::ImportPath(conf);
  // Tested before the first write, so this stop leaves each file as it was.
  if (bbs::EndsUnseen(import)) {
    step.Stop("fbb.conf " + context.fbbConfPath + ": import = " + bbs::ShownValue(import) +
              ", a name KEPSRV.CFG cannot hold: end the import line at the name, then run "
              "kepsrv --setup again");
    return outcome;
  }
  const std::string here = platform::CurrentFolder();
  const std::string serverFolder = bbs::ServerFolder(conf);
  if (!serverFolder.empty() && platform::FullPath(serverFolder) != here) {
    // A folder the sysop gave wins over fbb.conf's sdir, with a warning. Otherwise the process
    // moves into sdir, in a dry run too, because the configuration is looked for in the current
    // folder.
    if (context.folderGiven) {
      step.Say("warning: " + here + " is not fbb.conf's sdir " + serverFolder +
               ", where the BBS runs its servers");
    } else if (!platform::ChangeFolder(serverFolder, reason)) {
      step.Stop("fbb.conf's sdir " + serverFolder + ", the server folder: " + reason);
      return outcome;
    } else {
      step.Say("the server folder: fbb.conf's sdir " + platform::CurrentFolder());
    }
  }
  const std::string database = DatabasePath(conf);
  // The three steps do not depend on each other's success: when one fails, the next still runs,
  // and outcome.failed keeps the failure. SetUpConfig has to come after the change of folder.
  SetUpConfig(step, conf, database);
  SetUpServerLine(step, conf, confPath, old);
  SetUpDatabase(step, database);
  if (context.dryRun) step.Say("--dry-run: nothing was written");
  return outcome;
}

}  // namespace server
