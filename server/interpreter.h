// SPDX-License-Identifier: GPL-2.0-or-later
// One body line of the incoming message turned into its answer, within the reply budget.
//
//   #NUMBER  catalog search     -A -N -P  element format    ?        help text
//   =NAME    name search        /EX       end of message    *        satellite list
//   *** EOF  end of message     other     logged as an unknown command
#pragma once

#include <string>

#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "satdb/sat_database.h"
#include "server/run_state.h"

namespace server {

// What one body line works on.
struct LineContext {
  std::string& line;  // the current line, normalised in place
  RunState& state;
  satdb::SatDatabase& database;
  bbs::ReplyWriter& reply;
  common::RunLog& log;
  satdb::SatRecord& record;
};

// Cut to 253 characters; leading blanks removed, then blanks in second place removed.
std::string NormaliseLine(std::string line);

// Carries out the command of the current line; true only for an end-of-message line.
bool InterpretLine(LineContext& context);

// An empty line, then the record in NASA two-line form when nasaFormat is set, otherwise in
// AMSAT form (commented or plain); the element lines are counted in replySize.
void WriteElements(bbs::ReplyWriter& reply, const satdb::SatRecord& record, RunState& state);

}  // namespace server
