// SPDX-License-Identifier: GPL-2.0-or-later
// kepsrv --check: the server folder looked at as a run would use it, one finding per line.
//
// KEPSRV.CFG is read as a run reads it, and each value is checked against what a run needs
// for its replies to reach the BBS: the import file (the BBS's fbb.conf, when one is found,
// names the one file it reads), the database, the help file, the callsign, the run log's
// folder and the extended settings. Nothing is written, created or changed.
#pragma once

#include <string>
#include <vector>

namespace server {

enum class Verdict {
  ok,       // as a run needs it
  warning,  // a run answers and delivers, but the sysop should know
  error,    // a run would not answer, or its replies would not reach the users
};

struct Finding {
  Verdict verdict = Verdict::ok;
  std::string text;
};

struct CheckContext {
  std::string fbbConfPath;  // the BBS's configuration: FBBCONF, else bbs::kFbbConfDefault
  bool fbbConfFromEnvironment = false;  // named by FBBCONF
  double now = 0;                       // the time of the check, a Julian date (UTC)
  std::string elementsPath;  // the element sets installed with kepsrv; empty when unknown
};

// Every finding for the current directory taken as the server folder, in the order: the
// configuration, fbb.conf, the import file, the database, the help file, the callsign and the
// reply size, the run log, the extended settings.
std::vector<Finding> CheckServerFolder(const CheckContext& context);

// "ok: ", "warning: " or "ERROR: " and the text.
std::string FindingLine(const Finding& finding);

// True when no finding is an error: a run here would answer and deliver.
bool RunWouldDeliver(const std::vector<Finding>& findings);

}  // namespace server
