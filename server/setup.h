// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --setup: a server folder made ready from the BBS's own fbb.conf, run by the sysop.
//
// From fbb.conf it takes the callsign, the data folder (the database is its sat/satel.dat),
// the import key and the locator (qraloc). In the server folder (the current directory; when
// no folder was named, fbb.conf's sdir, made the current directory, where it has one):
//   KEPSRV.CFG  its five values written (the database, fbb.conf's import byte for byte, the
//               help file, the callsign; the help file and the reply size kept when set) and
//               locator= added when no locator is set; every other line kept as it stands; a
//               link followed to the file it leads to; the old file kept as NAME.bak
//   fbb.conf    kKepsrvServerLine added once, after its last server line (NAME.bak first)
//   database    built from the shipped element sets by satdat import when it is missing or
//               empty (as the BBS's daemon leaves it on its first start)
// A file that would not change is not written, so that a second run changes nothing. Files
// are replaced through a new file renamed into place, keeping their mode. --remove takes
// every server line that runs kepsrv out of fbb.conf again (a backup first) and nothing else.
#pragma once

#include <string>
#include <vector>

namespace server {

struct SetupContext {
  std::string fbbConfPath;              // FBBCONF, else bbs::kFbbConfDefault
  bool fbbConfFromEnvironment = false;  // named by FBBCONF
  bool folderGiven = false;   // the folder was named; else fbb.conf's sdir, where it has one
  bool dryRun = false;        // every change shown, nothing written or built
  bool remove = false;        // the server line taken out of fbb.conf, nothing else
  std::string elementsPath;   // the element sets the first database is built from
  std::string satdatProgram;  // satdat's path, or its name to be looked up on PATH
};

struct SetupOutcome {
  bool fatal = false;              // stopped before the folder could be set up: nothing was written
  bool failed = false;             // a step failed (said in its line); the steps before it are done
  std::vector<std::string> lines;  // what was done, or with dryRun would be, one line each
};

// Sets up the current directory as the server folder (see above).
SetupOutcome SetUpServerFolder(const SetupContext& context);

}  // namespace server
