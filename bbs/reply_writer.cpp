// SPDX-License-Identifier: GPL-2.0-or-later
// The import file as the server writes it: messages built in memory and appended whole.
#include "bbs/reply_writer.h"

#include <algorithm>
#include <string>

#include "bbs/message_record.h"
#include "common/control_bytes.h"

namespace bbs {
namespace {

// IsControlByte as a table, for the bytes of every line written.
struct ControlTable {
  bool control[256];
};

const ControlTable& Controls() {
  static const ControlTable table = [] {
    ControlTable t;
    for (int c = 0; c < 256; ++c) {
      t.control[c] = common::IsControlByte(static_cast<unsigned char>(c));
    }
    return t;
  }();
  return table;
}

// A body line that SafeImportLine would leave as it is, as nearly every line is.
bool SafeAsItStands(std::string_view text, LineRole role) {
  if (role != LineRole::body || text.size() > kPieceMax || (!text.empty() && text[0] == '/')) {
    return false;
  }
  const ControlTable& table = Controls();
  for (char c : text) {
    if (table.control[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// A line start as the BBS may read it: a "/" there gets a blank before it.
void AddGuarded(std::string& line, std::string_view text) {
  if (!text.empty() && text[0] == '/') line += ' ';
  line += text;
}

// The body line, its control bytes already blanks, in lines of at most kPieceMax joined by
// CR LF. A line that fits is left as it stands but for its guard.
std::string Wrapped(std::string_view rest) {
  std::string lines;
  for (;;) {
    std::size_t room = kPieceMax - (!rest.empty() && rest[0] == '/' ? 1 : 0);
    if (rest.size() <= room) {
      AddGuarded(lines, rest);
      return lines;
    }
    std::size_t end = rest.rfind(' ', room);
    std::size_t next = end + 1;
    if (end == std::string_view::npos || end == 0) end = next = room;
    AddGuarded(lines, rest.substr(0, end));
    rest.remove_prefix(next);
    if (rest.empty()) return lines;
    lines += "\r\n";
  }
}

void AddLine(ReplyWriter& writer, std::string_view text, LineRole role) {
  if (SafeAsItStands(text, role)) {
    writer.message += text;
  } else {
    writer.message += SafeImportLine(text, role);
  }
  writer.message += "\r\n";
}

}  // namespace

std::string SafeImportLine(std::string_view text, LineRole role) {
  std::string line = common::BlankControlBytes(text);
  if (role == LineRole::body) return Wrapped(line);
  if (!line.empty() && line[0] == '/') line.insert(0, 1, ' ');
  line.resize(std::min(line.size(), role == LineRole::subject ? kSubjectMax : kPieceMax));
  return line;
}

void WriteHeaderLine(ReplyWriter& writer, std::string_view text) {
  AddLine(writer, text, LineRole::header);
}

void WriteLine(ReplyWriter& writer, std::string_view text) {
  AddLine(writer, text, LineRole::body);
}

void WriteSubject(ReplyWriter& writer, std::string_view text) {
  AddLine(writer, text, LineRole::subject);
}

void WriteEndLine(ReplyWriter& writer) { writer.message += "/EX\r\n"; }

void WritePieces(ReplyWriter& writer, std::string_view first, std::string_view second) {
  std::string line(first);
  line += second;
  WriteLine(writer, line);
}

void Answer(CountedReply& reply, std::string_view text) {
  WriteLine(reply.writer, text);
  Add(reply.size, static_cast<std::int64_t>(text.size()) + 2);
}

void Answer(CountedReply& reply, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Answer(reply, line);
}

void Answer(CountedReply& reply, std::string_view text, FixedCount count) {
  WriteLine(reply.writer, text);
  Add(reply.size, count.bytes);
}

namespace {

// A run that appended since this run's last message changed the file's size, and one that
// appended nothing left nothing to cut: the records need to be looked at only when the file
// is not as this run left it.
bool AsLastWriteLeftIt(const ReplyWriter& writer, const platform::FileIdentity& now) {
  return writer.lastWriteKnown && now.device == writer.lastWrite.device &&
         now.inode == writer.lastWrite.inode && now.size == writer.lastWrite.size;
}

// A record that stays behind is told of once a run, the first time it is found.
void NoteStuck(ReplyWriter& writer, const std::vector<StuckRecord>& stuck,
               std::vector<StuckRecord>& newlyStuck) {
  for (const StuckRecord& record : stuck) {
    if (writer.stuckRecords.insert(record.name).second) newlyStuck.push_back(record);
  }
}

}  // namespace

namespace {

// A program that takes no lock may append between the look at the file and the write: the
// record is then made again for the file as it has grown, a few times, and past them the
// message goes without one.
constexpr int kRecordTurns = 4;

// The message appended where its record says, the record written first; without a record
// when none can be written. A file whose text does not end in a line end gets CR LF first.
// The file's last bytes are read unless it is as this run's last message, recorded, left it.
platform::AppendResult AppendRecorded(ReplyWriter& writer, platform::FileIdentity& identity,
                                      bool asLastWriteLeftIt) {
  bool lineEndAdded = false;
  const bool tailKnown = asLastWriteLeftIt && writer.lastTailKnown;
  writer.lastTailKnown = false;
  for (int turn = 0; turn < kRecordTurns; ++turn) {
    std::string tail;
    if (turn == 0 && tailKnown) {
      tail = std::move(writer.lastTail);
    } else if (!ReadRecordTail(writer.file, identity.size, tail)) {
      break;
    }
    bool lineEndNeeded = !tail.empty() && tail.back() != '\n';
    if (lineEndNeeded != lineEndAdded) {
      if (lineEndNeeded) {
        writer.message.insert(0, "\r\n");
      } else {
        writer.message.erase(0, 2);
      }
      lineEndAdded = lineEndNeeded;
    }
    if (!WriteOwnRecord(writer.record, identity, writer.message, tail)) break;
    platform::AppendResult result =
        platform::AppendInPlace(writer.file, identity.size, writer.message);
    if (result != platform::AppendResult::grown) {
      // A stretch left half written keeps its record for a later run to remove it.
      if (result == platform::AppendResult::notCutBack) platform::LeaveOwnFile(writer.record);
      if (result == platform::AppendResult::written) {
        // The file now ends in the message's last bytes, after the old tail's for a short one.
        const std::string_view message = writer.message;
        const std::size_t fromMessage = std::min(message.size(), kBeforeBytes);
        const std::size_t fromTail = std::min(tail.size(), kBeforeBytes - fromMessage);
        writer.lastTail = tail.substr(tail.size() - fromTail);
        writer.lastTail += message.substr(message.size() - fromMessage);
        writer.lastTailKnown = true;
      }
      return result;
    }
    if (!platform::IdentifyAppender(writer.file, identity)) break;
  }
  return platform::AppendLocked(writer.file, writer.message);
}

}  // namespace

Sent SendMessage(ReplyWriter& writer) {
  Sent sent;
  // A reader that consumed and removed the file meanwhile leaves it to a new one.
  platform::FileIdentity identity;
  bool identified;
  if (platform::LockNamedFile(writer.file, identity, identified) == platform::NamedLock::failed) {
    sent.written = false;
    writer.lastWriteKnown = false;
    writer.lastTailKnown = false;
    writer.message.clear();
    return sent;
  }
  const bool asLeft = identified && AsLastWriteLeftIt(writer, identity);
  if (identified && !asLeft) {
    Repair repair = CutUnfinishedMessages(writer.file, identity);
    sent.unfinishedCut = repair.cut;
    NoteStuck(writer, repair.stuck, sent.newlyStuck);
  }
  platform::AppendResult result = identified ? AppendRecorded(writer, identity, asLeft)
                                             : platform::AppendLocked(writer.file, writer.message);
  sent.written = result == platform::AppendResult::written;
  sent.cutBack = result != platform::AppendResult::notCutBack;
  writer.lastWriteKnown = identified && sent.written;
  writer.lastWrite = identity;
  writer.lastWrite.size += writer.message.size();
  platform::UnlockAppender(writer.file);
  writer.message.clear();
  return sent;
}

}  // namespace bbs
