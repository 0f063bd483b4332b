// SPDX-License-Identifier: GPL-2.0-or-later
// The messages sent after the reply: the help text and the satellite list in parts.
#include "server/follow_ups.h"

#include "common/case_folding.h"
#include "common/control_bytes.h"
#include "common/number_format.h"
#include "platform/folder.h"
#include "satdb/epoch_calendar.h"

namespace server {
namespace {

// Fixed counts of a list part, whatever its lines' lengths: its head counts 72, and each row
// the length of its name and 11 (fewer than the row's bytes).
constexpr std::int32_t kPartHeadSize = 72;
constexpr std::int32_t kRowExtra = 11;

std::int32_t Clamp32(std::uint32_t value) {
  return value > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<std::int32_t>(value);
}

void WritePartHead(bbs::ReplyWriter& reply, const Addressing& to, std::uint32_t part) {
  bbs::WriteHeaderLine(reply, to.replyHeader);
  bbs::WriteSubject(reply, to.callsign + " BBS Satellite List: Part " + std::to_string(part));
  bbs::WriteLine(reply, "");
  bbs::WriteLine(reply, "Tally: Catalog Date        Time      Name");
  bbs::WriteLine(reply, "~~~~~: ~~~~~~~ ~~~~~~~~~~~ ~~~~~~~~~ ~~~~");
}

// One part: rows until the one that brings the count to maxReplySize or beyond. A part holds
// at least one row, so that a limit of 72 or less still lists everything, a row a part. The
// rows are written straight into the message being built.
void WritePart(const satdb::Database& database, std::size_t& next, bbs::ReplyWriter& reply,
               const Addressing& to, RunState& state) {
  ++state.partNumber;
  WritePartHead(reply, to, state.partNumber);
  state.replySize = {kPartHeadSize};
  const satdb::RecordLayout& layout = satdb::LayoutOf(database);
  const std::size_t count = satdb::RecordCount(database);
  do {
    ++state.tally;
    const std::size_t nameLength =
        AppendListRow(reply.message, state.tally, layout, satdb::StoredAt(database, next++));
    bbs::Add(state.replySize, static_cast<std::int64_t>(nameLength) + kRowExtra);
  } while (!bbs::Reaches(state.replySize, state.maxReplySize) && next < count);
  WriteTrailer(reply, to.callsign);
}

}  // namespace

void WriteTrailer(bbs::ReplyWriter& reply, const std::string& callsign) {
  bbs::WriteLine(reply, "");
  bbs::WritePieces(reply, "Best wishes from the KEPSRV server at ", callsign);
  bbs::WriteEndLine(reply);
  bbs::WriteLine(reply, "#");
}

namespace {

const char* WhyForeign(platform::Foreign why) {
  switch (why) {
    case platform::Foreign::none: break;
    case platform::Foreign::link: return "a symbolic link";
    case platform::Foreign::notRegular: return "not a regular file";
    case platform::Foreign::otherOwner: return "owned by another user";
    case platform::Foreign::writableByOthers: return "writable by others";
    case platform::Foreign::unopenable: return "it cannot be opened";
  }
  return "";
}

void LogStuck(const bbs::StuckRecord& record, common::RunLog& log) {
  if (record.foreign != platform::Foreign::none) {
    common::LogLine(log, {"ERROR: ", record.name, " is no record of this server's (",
                          WhyForeign(record.foreign), "), left alone."});
    return;
  }
  common::LogLine(log, {"ERROR: Can't remove ", record.name,
                        record.emptied ? ", emptied so that no later run acts on it."
                                       : ", left as it is and not acted on."});
}

// The files of a record's name that one run names in the log; the rest are only counted, so
// that a folder that others may write, filled with such files, gives a log of a few lines.
constexpr std::size_t kStuckRecordsLogged = 10;

void LogNewlyStuck(const bbs::ReplyWriter& reply, const std::vector<bbs::StuckRecord>& newlyStuck,
                   common::RunLog& log) {
  std::size_t told = reply.stuckRecords.size() - newlyStuck.size();
  std::size_t untold = 0;
  for (const bbs::StuckRecord& record : newlyStuck) {
    if (told++ < kStuckRecordsLogged) {
      LogStuck(record, log);
    } else {
      ++untold;
    }
  }
  if (untold == 0) return;
  common::LogLine(log, {"ERROR: ", std::to_string(untold),
                        " more files of a record's name left alone, not named here."});
}

}  // namespace

bool SendWhole(bbs::ReplyWriter& reply, const Addressing& to, common::RunLog& log) {
  common::FlushLog(log);
  bbs::Sent sent = bbs::SendMessage(reply);
  if (sent.unfinishedCut > 0) {
    common::LogLine(log, {"Unfinished message of an earlier run removed from ", to.importPath, ": ",
                          std::to_string(sent.unfinishedCut), " bytes."});
  }
  LogNewlyStuck(reply, sent.newlyStuck, log);
  if (sent.written) return true;
  common::LogLine(log, {"ERROR: Can't write to target file ", to.importPath});
  if (!sent.cutBack) {
    common::LogLine(log, {"ERROR: Can't cut back target file ", to.importPath});
  }
  return false;
}

bool SendHelp(platform::TextReader& help, bbs::ReplyWriter& reply, const Addressing& to,
              common::RunLog& log) {
  bbs::WriteHeaderLine(reply, to.replyHeader);
  bbs::WriteSubject(reply, "KEPSRV HELP");
  std::string line;
  while (platform::ReadTextLine(help, line) == platform::LineRead::line) {
    bbs::WriteLine(reply, line);
  }
  WriteTrailer(reply, to.callsign);
  if (!SendWhole(reply, to, log)) return false;
  common::LogLine(log, {"KEPSRV help text posted."});
  return true;
}

// The epoch as FormatRealEpoch writes it, without its " @": 'DD Mon YYYY HH:MM:SSz'.
std::size_t AppendListRow(std::string& rows, std::uint32_t tally, const satdb::RecordLayout& layout,
                          const std::uint8_t* stored) {
  common::AppendPaddedInt(rows, Clamp32(tally), 5);
  rows += ": ";
  common::AppendPaddedInt(rows, satdb::StoredCatalogNumber(layout, stored), 7);
  rows += ' ';
  satdb::SatRecord epoch;
  epoch.epochYear = satdb::RealEpochYear(satdb::StoredEpochYear(layout, stored));
  epoch.epochDay = satdb::StoredEpochDay(layout, stored);
  satdb::AppendDateTime(rows, satdb::EpochToDateTime(epoch), " ");
  rows += ' ';
  const std::size_t nameLength = satdb::StoredNameLength(stored);
  for (std::size_t i = 0; i < nameLength; ++i) {
    const unsigned char c = common::UpCaseChar(stored[i]);
    rows += common::IsControlByte(c) ? ' ' : static_cast<char>(c);
  }
  rows += "\r\n";
  return nameLength;
}

bool SendSatelliteList(const satdb::Database& database, bbs::ReplyWriter& reply,
                       const Addressing& to, RunState& state, common::RunLog& log) {
  state.partNumber = 0;
  state.tally = 0;
  std::size_t next = 0;
  while (next < satdb::RecordCount(database)) {
    WritePart(database, next, reply, to, state);
    if (!SendWhole(reply, to, log)) return false;
  }
  common::LogLine(log, {"Satellite list sent."});
  common::LogLine(log, {std::to_string(state.tally), " satellites in ",
                        std::to_string(state.partNumber), " parts required."});
  return true;
}

}  // namespace server
