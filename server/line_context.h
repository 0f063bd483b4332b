// SPDX-License-Identifier: GPL-2.0-or-later
// What the handler of one body line works on: the line, the run's state, the database, the
// reply, the log and the extended settings.
#pragma once

#include <string>

#include "bbs/extended_settings.h"
#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "satdb/sat_database.h"
#include "server/run_state.h"

namespace server {

struct LineContext {
  std::string& line;  // the current line, normalised in place
  RunState& state;
  const satdb::Database& database;  // as read at the start of the run
  bbs::CountedReply reply;  // the reply and state.replySize: every answer is counted as written
  common::RunLog& log;
  const bbs::ExtendedSettings& extensions;
  double runJulian;  // the run's time, UTC, the start of passes asked for without one
};

}  // namespace server
