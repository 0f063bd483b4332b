// FBB's satellite database: its records read in order, and the searches by name and number.
#include "satdb/sat_database.h"

#include <algorithm>
#include <cstring>

#include "common/case_folding.h"
#include "platform/record_file.h"

namespace satdb {
namespace {

std::size_t RecordCount(const SatDatabase& database) {
  return database.bytes.size() / kRecordSize;
}

SatRecord DecodeAt(const SatDatabase& database, std::size_t index) {
  StoredRecord stored;
  std::memcpy(stored.data(), database.bytes.data() + index * kRecordSize, kRecordSize);
  return DecodeSatRecord(stored);
}

void BuildIndex(SatDatabase& database) {
  std::size_t count = RecordCount(database);
  std::size_t index = 0;
  for (; index < count; ++index) {
    SatRecord record = DecodeAt(database, index);
    if (record.name.empty()) break;
    auto at = static_cast<std::uint32_t>(index);
    database.byName[record.name].push_back(at);
    database.byCatalog[record.catalogNumber].push_back(at);
  }
  database.searchable = index;
  database.indexed = true;
}

// Where a search that found nothing more leaves the position: after the stored record with
// an empty name that ended it, or at the end of the file.
std::size_t PositionAfterSearchEnd(const SatDatabase& database) {
  if (database.searchable < RecordCount(database)) {
    return (database.searchable + 1) * kRecordSize;
  }
  return database.bytes.size();
}

// The next record at or after the current position among the matches listed; past the
// records that the index covers, a plain scan for the next record that `matches` accepts.
template <typename Predicate>
void TakeNextMatch(SatDatabase& database, const std::vector<std::uint32_t>* matches,
                   Predicate accepts, SatRecord& record) {
  std::size_t from = database.position / kRecordSize;
  if (from >= database.searchable) {
    do {
      ReadSatRecord(database, record);
    } while (!record.name.empty() && !accepts(record));
    return;
  }
  if (matches != nullptr) {
    auto next = std::lower_bound(matches->begin(), matches->end(), from);
    if (next != matches->end()) {
      record = DecodeAt(database, *next);
      database.position = (*next + 1) * kRecordSize;
      return;
    }
  }
  record.name.clear();
  database.position = PositionAfterSearchEnd(database);
}

template <typename Key>
const std::vector<std::uint32_t>* Lookup(
    const std::unordered_map<Key, std::vector<std::uint32_t>>& index, const Key& key) {
  auto found = index.find(key);
  return found == index.end() ? nullptr : &found->second;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool ParseDecimal(std::string_view digits, std::uint32_t& value) {
  if (digits.empty()) return false;
  std::uint64_t total = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    total = total * 10 + static_cast<std::uint64_t>(c - '0');
    if (total > 2147483647u) return false;
  }
  value = static_cast<std::uint32_t>(total);
  return true;
}

bool ParseHex(std::string_view digits, std::uint32_t& value) {
  if (digits.empty()) return false;
  std::uint64_t total = 0;
  for (char c : digits) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    total = total * 16 + static_cast<std::uint64_t>(digit);
    if (total > 0xFFFFFFFFu) return false;
  }
  value = static_cast<std::uint32_t>(total);
  return true;
}

}  // namespace

bool OpenDatabase(SatDatabase& database, const std::string& dosPath) {
  database = SatDatabase{};
  return platform::ReadRecordFile(dosPath, database.bytes);
}

void ReadSatRecord(SatDatabase& database, SatRecord& record) {
  if (database.position + kRecordSize > database.bytes.size()) {
    record.name.clear();
    database.position = std::max(database.position, database.bytes.size());
    return;
  }
  record = DecodeAt(database, database.position / kRecordSize);
  database.position += kRecordSize;
}

void FindByName(SatDatabase& database, std::string text, SatRecord& record) {
  if (!database.indexed) BuildIndex(database);
  std::string target = common::UpCaseStr(std::move(text));
  auto sameName = [&target](const SatRecord& r) { return r.name == target; };
  TakeNextMatch(database, Lookup(database.byName, target), sameName, record);
}

void FindByCatalog(SatDatabase& database, std::string text, SatRecord& record) {
  std::int32_t number = 0;
  if (!ParseCatalogNumber(text, number)) {
    record.name.clear();
    return;
  }
  if (!database.indexed) BuildIndex(database);
  auto sameNumber = [number](const SatRecord& r) { return r.catalogNumber == number; };
  TakeNextMatch(database, Lookup(database.byCatalog, number), sameNumber, record);
}

bool ParseCatalogNumber(std::string_view text, std::int32_t& number) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::uint32_t value = 0;
  bool parsed = at < text.size() && text[at] == '$' ? ParseHex(text.substr(at + 1), value)
                                                     : ParseDecimal(text.substr(at), value);
  if (!parsed) return false;
  if (negative) value = 0u - value;
  number = static_cast<std::int32_t>(value);
  return true;
}

void RewindDatabase(SatDatabase& database) { database.position = 0; }

bool DatabaseAtEnd(const SatDatabase& database) {
  return database.position >= database.bytes.size();
}

void CloseDatabase(SatDatabase& database) { database = SatDatabase{}; }

}  // namespace satdb
