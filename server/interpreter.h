// SPDX-License-Identifier: GPL-2.0-or-later
// One body line of the incoming message turned into its answer, within the reply budget.
//
//   #NUMBER  catalog search     -A -N -P  element format    ?        help text
//   =NAME    name search        /EX       end of message    *        satellite list
//   *** EOF  end of message     !NAME     passes (passes=on) other    unknown command
#pragma once

#include <string>

#include "bbs/extended_settings.h"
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
  const bbs::ExtendedSettings& extensions;
  double runJulian;  // the run's time, UTC, the start of passes asked for without one
};

// Cut to 253 characters; leading blanks removed, then blanks in second place removed.
std::string NormaliseLine(std::string line);

// Carries out the command of the current line; true only for an end-of-message line.
bool InterpretLine(LineContext& context);

// An empty line, then the record in NASA two-line form when nasaFormat is set, otherwise in
// AMSAT form (commented or plain); the element lines are counted in replySize.
void WriteElements(bbs::ReplyWriter& reply, const satdb::SatRecord& record, RunState& state);

// With hints=on, after a "Satellite not found." line for text: "Did you mean: " and up to
// three close names of the database joined by ", ", counted in replySize; nothing when no
// name is close.
void WriteNameHints(LineContext& context, const std::string& text);

}  // namespace server
