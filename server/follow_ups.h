// SPDX-License-Identifier: GPL-2.0-or-later
// The messages sent after the reply: the help text and the satellite list in parts.
#pragma once

#include <string>

#include "bbs/reply_writer.h"
#include "common/run_log.h"
#include "platform/text_reader.h"
#include "satdb/sat_database.h"
#include "server/run_state.h"

namespace server {

// Who the follow-up messages go to and who signs them.
struct Addressing {
  const std::string& replyHeader;
  const std::string& callsign;
  const std::string& importPath;  // named in the log when a message cannot be written
};

// The trailer of every message: an empty line, the greeting, "/EX" and "#".
void WriteTrailer(bbs::ReplyWriter& reply, const std::string& callsign);

// Appends the message built so far whole; logs the bytes of an earlier run's unfinished
// message that were cut off before it. False, with the failure logged, when the write failed
// (and, where it could not be cut back, that too).
[[nodiscard]] bool SendWhole(bbs::ReplyWriter& reply, const Addressing& to, common::RunLog& log);

// The help file, open and read from where it stands (its start: nothing reads it before), as
// the message "KEPSRV HELP", logged as posted once it is whole in the import file. False only
// when its write failed.
[[nodiscard]] bool SendHelp(platform::TextReader& help, bbs::ReplyWriter& reply,
                            const Addressing& to, common::RunLog& log);

// One row of the list, straight from a stored record of layout, with its CR LF, appended to
// rows as the import file holds it: '    1:     123 05 Jan 1999 12:34:56z NAME', the tally
// in 5 columns and the catalog number in 7 (wider numbers widen them), the epoch in its real
// year, then the name as the server reads it, each control byte a blank. A row is at most 63
// bytes and begins with a blank or a digit, so that the import file's line rules leave it as
// it is (bbs::SafeImportLine). The length of the name, which the part's count takes.
std::size_t AppendListRow(std::string& rows, std::uint32_t tally, const satdb::RecordLayout& layout,
                          const std::uint8_t* stored);

// Every record of the database (every whole record of the file when the demand kept all) as
// numbered rows, in parts of at most maxReplySize as counted,
// each part one message of at least one row; "Satellite list sent." and the tally are logged
// once the last part is whole in the import file. A part whose write fails ends the list
// (false): later parts would be numbered after a part that never arrives.
[[nodiscard]] bool SendSatelliteList(const satdb::Database& database, bbs::ReplyWriter& reply,
                                     const Addressing& to, RunState& state, common::RunLog& log);

}  // namespace server
