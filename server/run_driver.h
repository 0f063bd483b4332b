// SPDX-License-Identifier: GPL-2.0-or-later
// One run of the server: one incoming message answered into the import file.
#pragma once

#include <cstddef>

#include "bbs/extended_settings.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"

namespace server {

// The whole run, given the command line; returns the exit code: 0 when every message it set
// out to write is whole in the import file (and for --help and --version), 1 for a run that
// could not answer or lost an answer (the reason is in the run log), 2 for the usage screen
// shown for a wrong number of parameters. A break key at the usage screen's prompt ends the
// program at once with 255.
int RunServer(int argc, const char* const* argv);

// What the message open at its start will ask of the database of databaseSize bytes, with
// these settings. A message file smaller than the database is read whole (see
// platform::ReadAhead), once, and each of its lines, the head's among them (which can only add
// to it), adds what the interpreter says it will ask (AddLineDemand); the message's lines are
// then read from what was read. Every record, the message left to be read as it comes, when
// the message file is not smaller than the database, so that looking at it first never costs
// more than it saves, and when it cannot be read whole.
satdb::Demand DemandOfMessage(platform::TextReader& message, std::size_t databaseSize,
                              const bbs::ExtendedSettings& extensions);

}  // namespace server
