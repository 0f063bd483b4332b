// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being appended to the import file, so that a run killed in the
// middle of the write cannot leave a cut message that would swallow the next one.
//
// Each run keeps its own record, KEPSRV.MSG.<process id>, in the working folder beside
// KEPSRV.LOG, and only while it holds the import file's append lock. The record is one line
// of text, six fields separated by one blank and ended by an LF:
//
//   field    meaning
//   device   the import file's device number  } the same device and inode is the same
//   inode    the import file's inode number   } file, whatever path names it now
//   start    the file's size before the message was appended
//   length   the message's length in bytes
//   head     the message's first bytes (kHeadBytes, or all of a shorter one), in hex
//   before   the file's kBeforeBytes bytes before start (all of them when start is less),
//            in hex; "-" when start is 0
//
// An inode number is handed to the next new file as soon as its file is removed (FBB
// removes the import file after each import), so the numbers alone would name a file that
// the run never wrote: the two fingerprints tie the record to the bytes. A record that is not
// exactly this (a run killed while it wrote its record) is removed and acts on nothing: the
// message write had not begun.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_appender.h"

namespace bbs {

// Header and subject lines of every message the server writes, and more.
constexpr std::size_t kHeadBytes = 64;
constexpr std::size_t kBeforeBytes = 32;

struct MessageRecord {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long start = 0;
  unsigned long long length = 0;
  std::string head;    // the first min(length, kHeadBytes) bytes of the message
  std::string before;  // the min(start, kBeforeBytes) bytes of the file before start
};

// The record as its file holds it, and back; Parse is false for anything but that form,
// fingerprints of other lengths than the numbers call for included.
std::string RecordText(const MessageRecord& record);
[[nodiscard]] bool ParseRecord(std::string_view text, MessageRecord& record);

// The bytes to remove for a record left behind: the file's size less start when the file is
// the record's file, its size lies strictly between start and start + length, the file's
// bytes from start (written: as many as it has there, up to the head's length) begin as the
// head does and its bytes before start (preceding) are the record's. Else 0: a message never
// begun, a message written whole and another program's bytes are all left alone.
unsigned long long UnfinishedBytes(const MessageRecord& record, const platform::FileIdentity& file,
                                   std::string_view written, std::string_view preceding);

// A record that could not be removed.
struct StuckRecord {
  std::string name;
  bool emptied = false;  // emptied instead, so that no later run acts on it; else left as it is
};

// What a look at the records left in the working folder did.
struct Repair {
  unsigned long long cut = 0;      // bytes cut off the end of the import file
  std::vector<StuckRecord> stuck;  // records that held something and could not be removed
};

// For the caller holding the append lock: every record left in the working folder by a run
// that ended without removing it (none other can exist under the lock) is removed, then acted
// on. A record that cannot be removed is emptied instead and acted on once; one that can be
// neither removed nor emptied is never acted on, since every later run would act on it
// again. An empty one that cannot be removed is left without a word. file is the import file
// as it stands; identity's size follows a cut.
Repair CutUnfinishedMessages(platform::TextAppender& file, platform::FileIdentity& identity);

// Reads the last bytes of the file, of size bytes, that a record's fingerprint of the bytes
// before a message starting at its end holds: up to kBeforeBytes. False when they cannot be read.
[[nodiscard]] bool ReadRecordTail(const platform::TextAppender& file, unsigned long long size,
                                  std::string& tail);

// Writes this run's record of message, about to be appended to the file that identity
// describes, whose last bytes (up to kBeforeBytes) are tail; false when no record could be
// written (the message is still sent). RemoveOwnRecord removes it.
[[nodiscard]] bool WriteOwnRecord(const platform::FileIdentity& identity, std::string_view message,
                                  std::string_view tail);
void RemoveOwnRecord();

}  // namespace bbs
