// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being appended to the import file.
#include "bbs/message_record.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <vector>

#include "common/text_rules.h"
#include "platform/folder.h"

namespace bbs {
namespace {

constexpr char kRecordPrefix[] = "KEPSRV.MSG.";
// Four 20-digit numbers, both fingerprints in hex, five blanks and an LF.
constexpr std::size_t kRecordMax = 4 * 20 + 2 * (kHeadBytes + kBeforeBytes) + 6;
// A digit's position is its value, which both Hex and HexValue rely on.
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kNoBytes[] = "-";

// The name is built on first use and then kept, so WriteOwnRecord and RemoveOwnRecord name the
// same file.
const std::string& OwnRecordName() {
  static const std::string name = kRecordPrefix + std::to_string(platform::ProcessId());
  return name;
}

// One decimal number ended by `end`; moves text past both.
bool ParseField(std::string_view& text, char end, unsigned long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [stop, error] = std::from_chars(first, last, value);
  // from_chars takes no leading blank or sign for an unsigned type and reports a number too large
  // for it. The test for stop == last must come before *stop, since text need not continue past
  // the digits.
  if (error != std::errc() || stop == first || stop == last || *stop != end) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - first) + 1);
  return true;
}

std::string Hex(std::string_view bytes) {
  if (bytes.empty()) return kNoBytes;
  std::string text(2 * bytes.size(), '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    text[2 * i] = kHexDigits[byte >> 4];
    text[2 * i + 1] = kHexDigits[byte & 15];
  }
  return text;
}

// Only lower-case digits are known, as Hex writes them; anything else gives -1.
int HexValue(char c) {
  const char* at = std::find(kHexDigits, kHexDigits + 16, c);
  return at == kHexDigits + 16 ? -1 : static_cast<int>(at - kHexDigits);
}

// The bytes of one hex field ended by `end` (kNoBytes for none); moves text past both.
bool ParseBytes(std::string_view& text, char end, std::string& bytes) {
  std::size_t stop = text.find(end);
  if (stop == std::string_view::npos) return false;
  std::string_view field = text.substr(0, stop);
  // The text moves on before the field is judged, so after a false result it is no longer at the
  // field's start; ParseRecord then gives up the whole record.
  text.remove_prefix(stop + 1);
  bytes.clear();
  if (field == kNoBytes) return true;
  if (field.empty() || field.size() % 2 != 0) return false;
  for (std::size_t k = 0; k < field.size(); k += 2) {
    int high = HexValue(field[k]), low = HexValue(field[k + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// A record's name: the prefix and a process id, digits only; any other file is left alone.
bool IsRecordName(std::string_view name) {
  // The name must begin with the prefix, as those from NamesWithPrefix do: substr throws when the
  // name is shorter than the prefix.
  std::string_view id = name.substr(sizeof kRecordPrefix - 1);
  return common::AllDigits(id);
}

// The minimum is taken in the wider type before the cast, so a huge length cannot be cut down to a
// wrong small one where size_t has 32 bits.
std::size_t HeadLength(unsigned long long length) {
  return static_cast<std::size_t>(std::min<unsigned long long>(length, kHeadBytes));
}

std::size_t BeforeLength(unsigned long long start) {
  return static_cast<std::size_t>(std::min<unsigned long long>(start, kBeforeBytes));
}

constexpr std::size_t kScanChunk = 1 << 16;

// How many bytes of the stretch come before the run of NUL bytes that ends it (count when it
// ends in none); false when they cannot be read.
bool WrittenPart(const platform::TextAppender& file, unsigned long long start,
                 unsigned long long count, unsigned long long& written) {
  written = count;
  std::string chunk;
  while (written > 0) {
    const auto piece = static_cast<std::size_t>(std::min<unsigned long long>(written, kScanChunk));
    if (!platform::ReadAppenderBytes(file, start + written - piece, piece, chunk)) return false;
    std::size_t last = chunk.find_last_not_of('\0');
    if (last != std::string::npos) {
      written -= piece - (last + 1);
      return true;
    }
    written -= piece;
  }
  return true;
}

// The bytes cut off for one record, 0 when it names no unfinished message of this file.
unsigned long long ActOn(platform::TextAppender& file, platform::FileIdentity& identity,
                         const MessageRecord& record) {
  if (record.device != identity.device || record.inode != identity.inode) return 0;
  if (identity.size < record.start || identity.size - record.start < record.length) return 0;
  std::string stretchHead, preceding;
  unsigned long long written;
  if (!platform::ReadAppenderBytes(file, record.start, record.head.size(), stretchHead) ||
      !platform::ReadAppenderBytes(file, record.start - record.before.size(), record.before.size(),
                                   preceding) ||
      !WrittenPart(file, record.start, record.length, written)) {
    return 0;
  }
  unsigned long long cut = UnfinishedBytes(record, identity, stretchHead, written, preceding);
  if (cut == 0 || !platform::RemoveStretch(file, record.start, record.length)) return 0;
  identity.size -= cut;
  return cut;
}

}  // namespace

// The order and separators must match the calls in ParseRecord, which reads the fields one after
// another.
std::string RecordText(const MessageRecord& record) {
  return std::to_string(record.device) + " " + std::to_string(record.inode) + " " +
         std::to_string(record.start) + " " + std::to_string(record.length) + " " +
         Hex(record.head) + " " + Hex(record.before) + "\n";
}

bool ParseRecord(std::string_view text, MessageRecord& record) {
  MessageRecord read;
  if (!ParseField(text, ' ', read.device) || !ParseField(text, ' ', read.inode) ||
      !ParseField(text, ' ', read.start) || !ParseField(text, ' ', read.length) ||
      !ParseBytes(text, ' ', read.head) || !ParseBytes(text, '\n', read.before) || !text.empty()) {
    return false;
  }
  // The fingerprints must have the lengths the numbers demand: a length of 10 needs a head of 10
  // bytes, a length of 500 one of 64. ReadFingerprinted takes its offsets from these sizes.
  if (read.head.size() != HeadLength(read.length) ||
      read.before.size() != BeforeLength(read.start)) {
    return false;
  }
  // The caller's record is assigned only here, so a failed parse leaves it unchanged.
  record = read;
  return true;
}

unsigned long long UnfinishedBytes(const MessageRecord& record, const platform::FileIdentity& file,
                                   std::string_view stretchHead, unsigned long long written,
                                   std::string_view preceding) {
  if (record.device != file.device || record.inode != file.inode) return 0;
  if (file.size < record.start || file.size - record.start < record.length) return 0;
  if (written >= record.length || preceding != record.before) return 0;
  const auto reach =
      static_cast<std::size_t>(std::min<unsigned long long>(written, record.head.size()));
  if (stretchHead.substr(0, reach) != std::string_view(record.head).substr(0, reach)) return 0;
  return record.length;
}

Repair CutUnfinishedMessages(platform::TextAppender& file, platform::FileIdentity& identity) {
  Repair repair;
  for (const std::string& name : platform::NamesWithPrefix(kRecordPrefix)) {
    // This run's own record is held locked, so it is passed over as any live run's is; a file
    // at its process id's name that is not its own (a dead run's of the same id, or one that
    // was planted there) is looked at as every other.
    if (!IsRecordName(name)) continue;
    // Gone or emptied before it is acted on, so that no run acts on it twice.
    platform::LeftFile left = platform::LookAtLeftFile(name, kRecordMax);
    if (left.kind == platform::LeftFileKind::foreign) {
      repair.stuck.push_back({name, false, left.why});
      continue;
    }
    if (left.kind != platform::LeftFileKind::taken) continue;
    if (left.stuck) repair.stuck.push_back({name, left.emptied, platform::Foreign::none});
    MessageRecord record;
    if ((left.removed || left.emptied) && ParseRecord(left.bytes, record)) {
      repair.cut += ActOn(file, identity, record);
    }
  }
  return repair;
}

bool ReadRecordTail(const platform::TextAppender& file, unsigned long long size,
                    std::string& tail) {
  // The count is at most size, so the offset size - count cannot wrap; an empty file asks for 0
  // bytes at 0.
  const std::size_t count = BeforeLength(size);
  return platform::ReadAppenderBytes(file, size - count, count, tail);
}

namespace {

// The names a run tries for its record after its process id's, each that id and random digits:
// one who may write the folder may have put files at the names of the coming process ids.
constexpr int kRecordNameTurns = 4;

bool CreateOwnRecord(platform::OwnFile& own) {
  if (platform::CreateOwnFile(own, OwnRecordName())) return true;
  std::random_device random;
  for (int turn = 0; turn < kRecordNameTurns; ++turn) {
    if (platform::CreateOwnFile(own, OwnRecordName() + std::to_string(random()))) return true;
  }
  return false;
}

}  // namespace

bool WriteOwnRecord(platform::OwnFile& own, const platform::FileIdentity& identity,
                    std::string_view message, std::string_view tail) {
  if (own.fd < 0 && !CreateOwnRecord(own)) return false;
  std::size_t before = std::min(tail.size(), BeforeLength(identity.size));
  MessageRecord record{identity.device,
                       identity.inode,
                       identity.size,
                       message.size(),
                       std::string(message.substr(0, HeadLength(message.size()))),
                       std::string(tail.substr(tail.size() - before))};
  return platform::RewriteOwnFile(own, RecordText(record));
}

}  // namespace bbs
