// SPDX-License-Identifier: GPL-2.0-or-later
// The import file as the server writes it: messages built in memory and appended whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/message_record.h"
#include "bbs/reply_size.h"
#include "platform/text_appender.h"

namespace bbs {

// The import file open for appending and the message being built. A message reaches the
// file whole, in one append, or not at all.
struct ReplyWriter {
  platform::TextAppender file;
  std::string message;                 // the lines of the message being built, each ending in CR LF
  bool lastWriteKnown = false;         // this run's last message was written whole, and
  platform::FileIdentity lastWrite;    // left the file as this describes
  bool lastTailKnown = false;          // it was recorded, and left the file ending in
  std::string lastTail;                // these bytes (up to kBeforeBytes)
  std::set<std::string> stuckRecords;  // records found that could not be removed or trusted
  platform::OwnFile record;            // this run's record (see message_record.h)
};

// What a line is to the BBS that imports it.
enum class LineRole { header, subject, body };

// The longest piece of a line that the BBS reads as a line. It reads every line of the
// import file in pieces of 79 bytes, counted from the line's first byte, CR and tab one byte
// each, and acts on each piece as on a line of its own: a piece beginning "/EX" ends the
// message and one beginning "/AB" drops it, and the pieces after either are read as a new
// header, subject and body. A line of at most 79 bytes is one piece; the CR LF after the
// 79th byte is a piece that the BBS drops.
constexpr std::size_t kPieceMax = 79;

// The longest subject the BBS keeps; it reads what follows the 60th character as the first
// body line, where "/EX" would end the message and "R:" set its bulletin id.
constexpr std::size_t kSubjectMax = 60;

// The line as the import file may hold it, the one rule for every line written there but
// the trailer's own "/EX": each control byte written as a blank (common::BlankControlBytes);
// a line whose first character is "/" gets one blank before it, since the BBS ends a message
// at a line beginning "/EX" and drops it at one beginning "/AB", in any case. So that every
// piece the BBS reads is a line that begins there (see kPieceMax), no line is longer than
// kPieceMax: a header is cut there (what follows it would be read as the subject), a
// subject at kSubjectMax, and a longer body line is wrapped into lines of at most kPieceMax,
// joined here by CR LF: each ends at the last blank that lets it fit, which is dropped, or
// where it is full when there is none, and each continuation is guarded as a line start is.
std::string SafeImportLine(std::string_view text, LineRole role);

// Adds the header line of a message ("SP TO < FROM"), made safe and cut as a header.
void WriteHeaderLine(ReplyWriter& writer, std::string_view text);

// Adds one line, made safe (and wrapped) as a body line, and its CR LF to the message being
// built.
void WriteLine(ReplyWriter& writer, std::string_view text);

// Adds the subject line of a message, made safe and cut as a subject.
void WriteSubject(ReplyWriter& writer, std::string_view text);

// Adds the line "/EX" that ends the message for the BBS; no other line can read as one.
void WriteEndLine(ReplyWriter& writer);

// Adds the pieces one after the other as one line, with no cut at 255 characters.
void WritePieces(ReplyWriter& writer, std::string_view first, std::string_view second);

// The reply of the incoming message and its budget: every answer's line is written and
// counted in one call, so that what is counted is always what was written.
struct CountedReply {
  ReplyWriter& writer;
  ReplySize& size;
};

// What a line counts when its count does not follow from its text; the callers name each
// such count as a constant and say what it stands for.
struct FixedCount {
  std::int32_t bytes = 0;
};

// Writes one line of an answer with WriteLine and counts it: the text as formatted, before
// it is made safe for the import file, and 2 for its CR LF (so a blank put before a "/", or
// the line ends of a line wrapped, add nothing to the count).
void Answer(CountedReply& reply, std::string_view text);

// Each line as Answer writes and counts it.
void Answer(CountedReply& reply, const std::vector<std::string>& lines);

// Writes one line with WriteLine and counts it as count, whatever its text.
void Answer(CountedReply& reply, std::string_view text, FixedCount count);

// What SendMessage did.
struct Sent {
  bool written = false;                  // the message is in the file, whole
  bool cutBack = true;                   // false when a failed write could not be cut back
  unsigned long long unfinishedCut = 0;  // bytes of an earlier run's unfinished message removed
  std::vector<StuckRecord> newlyStuck;   // records that stay behind, first found this time
};

// Appends the message built so far to the import file in one write and starts a new one.
// Under the append lock it first cuts off an unfinished message that an earlier run left at
// the end of the file (looked for unless the file is exactly as this run's last message left
// it), and records its own message before writing it in the stretch the record names (see
// message_record.h); where no record can be written, it is appended without one. A
// file whose text does not end in a line end (another program's) gets CR LF before the
// message, so that its first line stays a line of its own. On a failed or short write the
// file is cut back to its size before. The message goes to the file that the import path
// names when the lock is taken (see LockNamedFile), never to one a reader has removed; when
// none can be opened there, it is not written.
[[nodiscard]] Sent SendMessage(ReplyWriter& writer);

}  // namespace bbs
