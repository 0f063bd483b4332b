// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being appended to the import file, so that a run killed in the
// middle of the write cannot leave a cut message that would swallow the next one.
//
// Each run keeps its own record, KEPSRV.MSG.<process id>, in the working folder beside
// KEPSRV.LOG, and only while it holds the import file's append lock. The record is one line
// of text, four decimal numbers separated by one blank and ended by an LF:
//
//   field    meaning
//   device   the import file's device number  } the same device and inode is the same
//   inode    the import file's inode number   } file, whatever path names it now
//   start    the file's size before the message was appended
//   length   the message's length in bytes
//
// A record that is not exactly this (a run killed while it wrote its record) is removed and
// acts on nothing: the message write had not begun.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_appender.h"

namespace bbs {

struct MessageRecord {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long start = 0;
  unsigned long long length = 0;
};

// The record as its file holds it, and back; Parse is false for anything but that form.
std::string RecordText(const MessageRecord& record);
[[nodiscard]] bool ParseRecord(std::string_view text, MessageRecord& record);

// The bytes to remove for a record left behind: the file's size less start when the file is
// the record's file and its size lies strictly between start and start + length, else 0.
// A message never begun and a message written whole are both left alone.
unsigned long long UnfinishedBytes(const MessageRecord& record, const platform::FileIdentity& file);

// For the caller holding the append lock: every record left in the working folder by a run
// that ended without removing it (none other can exist under the lock) is acted on and
// removed. file is the import file as it stands; its size follows a cut. Returns the bytes cut
// off the end of the import file.
unsigned long long CutUnfinishedMessages(platform::TextAppender& file,
                                         platform::FileIdentity& identity);

// Writes this run's record of a message of length bytes about to be appended to the file that
// identity describes; false when no record could be written (the message is still sent).
// RemoveOwnRecord removes it.
[[nodiscard]] bool WriteOwnRecord(const platform::FileIdentity& identity, std::size_t length);
void RemoveOwnRecord();

}  // namespace bbs
