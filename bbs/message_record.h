// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being appended to the import file, so that a run killed in the
// middle of the write cannot leave a cut message that would swallow the next one, and the
// repair that a later run makes of what such a run left.
//
// Each run keeps its own record, KEPSRV.MSG.<process id> (or, where a file already has that
// name, the process id followed by random digits), in the working folder beside
// KEPSRV.LOG: made when its first message is sent (new, mode 0600, never through a link),
// rewritten in place for each message while the run holds the import file's append lock,
// held locked by the run while it lasts (so that no other run takes it for a dead run's) and
// removed when the run ends. The record is one line of text, six fields separated by one
// blank and ended by an LF:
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
// The message is written into a stretch of length bytes at start that the file is first
// made longer by (see AppendInPlace): whatever a program that takes no lock appends while the
// run writes, or after it was killed, lies after the stretch. A message holds no NUL byte, so
// a stretch whose end is still NUL bytes is a message that was never written whole, and it is
// exactly those length bytes that a later run removes, moving what follows them down.
//
// An inode number is handed to the next new file as soon as its file is removed (FBB
// removes the import file after each import), so the numbers alone would name a file that
// the run never wrote: the two fingerprints tie the record to the bytes. A record that is not
// exactly this (a run killed while it wrote its record) acts on nothing: the message write had
// not begun. Only records that this user (or root) owns and no one else may write are looked
// at (see LookAtLeftFile); any other file of a record's name is told of and left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder.h"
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

// The bytes to remove for a record left behind: its length when the file is the record's
// file, holds the whole stretch (its size is start + length or more), the stretch ends in a
// NUL byte after written bytes of message text, those begin as the head does (stretchHead:
// its first bytes, up to the head's length) and the bytes before start (preceding) are the
// record's. Else 0: a message never begun, one written whole and another program's bytes are
// all left alone.
unsigned long long UnfinishedBytes(const MessageRecord& record, const platform::FileIdentity& file,
                                   std::string_view stretchHead, unsigned long long written,
                                   std::string_view preceding);

// A file of a record's name that is not looked at, or cannot be removed.
struct StuckRecord {
  std::string name;
  bool emptied = false;  // emptied instead, so that no later run acts on it; else left as it is
  platform::Foreign foreign = platform::Foreign::none;  // why it is not this user's record
};

// What a look at the records left in the working folder did.
struct Repair {
  unsigned long long cut = 0;      // bytes removed from the import file
  std::vector<StuckRecord> stuck;  // records that held something and could not be removed,
                                   // and files of a record's name that are not trusted
};

// For the caller holding the append lock: every record left in the working folder by a run
// that ended without removing it (a record of a run that still runs, this run's own among
// them, is held locked and passed over) is removed, then acted on. A record that cannot be removed
// is emptied instead and acted on once; one that can be neither removed nor emptied is never acted
// on, since every later run would act on it again. An empty one that cannot be removed is left
// without a word. file is the import file as it stands; identity's size follows a cut.
Repair CutUnfinishedMessages(platform::TextAppender& file, platform::FileIdentity& identity);

// Reads the last bytes of the file, of size bytes, that a record's fingerprint of the bytes
// before a message starting at its end holds: up to kBeforeBytes. False when they cannot be read.
[[nodiscard]] bool ReadRecordTail(const platform::TextAppender& file, unsigned long long size,
                                  std::string& tail);

// Writes this run's record of message, about to be appended to the file that identity
// describes, whose last bytes (up to kBeforeBytes) are tail, into own: made on the first call,
// rewritten in place after. False when no record could be written (the message is then sent
// without one).
[[nodiscard]] bool WriteOwnRecord(platform::OwnFile& own, const platform::FileIdentity& identity,
                                  std::string_view message, std::string_view tail);

}  // namespace bbs
