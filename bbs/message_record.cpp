// SPDX-License-Identifier: GPL-2.0-or-later
// The record of a message being appended to the import file.
#include "bbs/message_record.h"

#include <charconv>
#include <vector>

#include "common/text_rules.h"
#include "platform/folder.h"

namespace bbs {
namespace {

constexpr char kRecordPrefix[] = "KEPSRV.MSG.";
constexpr std::size_t kRecordMax = 100;  // four 20-digit numbers, three blanks and an LF

const std::string& OwnRecordName() {
  static const std::string name = kRecordPrefix + std::to_string(platform::ProcessId());
  return name;
}

// One decimal number ended by `end`; moves text past both.
bool ParseField(std::string_view& text, char end, unsigned long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto [stop, error] = std::from_chars(first, last, value);
  if (error != std::errc() || stop == first || stop == last || *stop != end) return false;
  text.remove_prefix(static_cast<std::size_t>(stop - first) + 1);
  return true;
}

// A record's name: the prefix and a process id, digits only; any other file is left alone.
bool IsRecordName(std::string_view name) {
  std::string_view id = name.substr(sizeof kRecordPrefix - 1);
  return common::AllDigits(id);
}

}  // namespace

std::string RecordText(const MessageRecord& record) {
  return std::to_string(record.device) + " " + std::to_string(record.inode) + " " +
         std::to_string(record.start) + " " + std::to_string(record.length) + "\n";
}

bool ParseRecord(std::string_view text, MessageRecord& record) {
  MessageRecord read;
  if (!ParseField(text, ' ', read.device) || !ParseField(text, ' ', read.inode) ||
      !ParseField(text, ' ', read.start) || !ParseField(text, '\n', read.length) || !text.empty()) {
    return false;
  }
  record = read;
  return true;
}

unsigned long long UnfinishedBytes(const MessageRecord& record,
                                   const platform::FileIdentity& file) {
  if (record.device != file.device || record.inode != file.inode) return 0;
  if (file.size <= record.start || file.size - record.start >= record.length) return 0;
  return file.size - record.start;
}

unsigned long long CutUnfinishedMessages(platform::TextAppender& file,
                                         platform::FileIdentity& identity) {
  unsigned long long removed = 0;
  for (const std::string& name : platform::NamesWithPrefix(kRecordPrefix)) {
    if (!IsRecordName(name)) continue;
    std::string text;
    MessageRecord record;
    if (platform::ReadSmallFile(name, kRecordMax, text) && ParseRecord(text, record)) {
      unsigned long long cut = UnfinishedBytes(record, identity);
      if (cut > 0 && platform::CutAppender(file, record.start)) {
        removed += cut;
        identity.size = record.start;
      }
    }
    platform::RemoveFile(name);
  }
  return removed;
}

bool WriteOwnRecord(const platform::FileIdentity& identity, std::size_t length) {
  MessageRecord record{identity.device, identity.inode, identity.size, length};
  return platform::WriteSmallFile(OwnRecordName(), RecordText(record));
}

void RemoveOwnRecord() { platform::RemoveFile(OwnRecordName()); }

}  // namespace bbs
