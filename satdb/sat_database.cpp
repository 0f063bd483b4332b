// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database: its records read in order, and the searches by name and number.
#include "satdb/sat_database.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "common/case_folding.h"
#include "common/text_rules.h"
#include "platform/record_file.h"

namespace satdb {
namespace {

constexpr std::size_t kNoRecord = static_cast<std::size_t>(-1);

std::size_t RecordSize(const SatDatabase& database) { return database.layout->recordSize; }

const std::uint8_t* Bytes(const SatDatabase& database) {
  return database.file.slot >= 0 ? database.file.bytes : database.held.data();
}

std::size_t RecordCount(const SatDatabase& database) {
  return DatabaseSize(database) / RecordSize(database);
}

const std::uint8_t* StoredAt(const SatDatabase& database, std::size_t index) {
  return Bytes(database) + index * RecordSize(database);
}

// Decodes record `index` into record; false when the file no longer holds all of it, which
// is known only once its bytes have been read. An integer of a 150-byte record that does not
// fit 32 bits keeps its low 32 bits, the record its place: the file was judged by its first
// records, and one odd record further on must not hide the records after it.
bool DecodeAt(const SatDatabase& database, std::size_t index, SatRecord& record) {
  SatRecord decoded;
  (void)DecodeRecord(*database.layout, StoredAt(database, index), decoded);
  if (index >= RecordCount(database)) return false;
  record = std::move(decoded);
  return true;
}

// The layout of the bytes the database holds, judged by their size and first records.
void ChooseLayout(SatDatabase& database) {
  database.layout =
      &DetectLayout(std::span<const std::uint8_t>(Bytes(database), DatabaseSize(database)));
}

std::int32_t CatalogAt(const SatDatabase& database, std::size_t index) {
  return StoredCatalogNumber(*database.layout, StoredAt(database, index));
}

// Spreads the bits of a hash over its low bits, which pick the group.
std::uint32_t Mix(std::uint32_t h) {
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  return h ^ (h >> 16);
}

// FNV-1a over the bytes, each through toKey first.
template <typename ToKey>
std::uint32_t HashBytes(const unsigned char* bytes, std::size_t length, ToKey toKey) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) h = (h ^ toKey(bytes[i])) * 16777619u;
  return Mix(h);
}

unsigned char AsIs(unsigned char c) { return c; }

// UpCaseChar as a table, for the hash of every stored name.
struct UpCaseTable {
  unsigned char up[256];
};

const UpCaseTable& UpCase() {
  static const UpCaseTable table = [] {
    UpCaseTable t;
    for (int c = 0; c < 256; ++c) t.up[c] = common::UpCaseChar(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

// The hash of a stored name of `length` bytes as DecodeSatRecord reads it: upper-cased.
std::uint32_t StoredNameHash(const std::uint8_t* record, std::size_t length) {
  const UpCaseTable& table = UpCase();
  return HashBytes(record, length, [&table](unsigned char c) { return table.up[c]; });
}

std::uint32_t TargetHash(const std::string& target) {
  return HashBytes(reinterpret_cast<const unsigned char*>(target.data()), target.size(), AsIs);
}

std::uint32_t NumberHash(std::int32_t number) { return Mix(static_cast<std::uint32_t>(number)); }

bool StoredNameEquals(const std::uint8_t* record, const std::string& target) {
  if (StoredNameLength(record) != target.size()) return false;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (common::UpCaseChar(record[i]) != static_cast<unsigned char>(target[i])) return false;
  }
  return true;
}

// One pass over the records up to the first one whose stored name is all padding, where a
// scan ends: the hash of each record's key by hashOf(record, name length), and that bound.
template <typename HashOf>
std::vector<std::uint32_t> HashSearchable(SatDatabase& database, HashOf hashOf) {
  std::size_t count = database.bounded ? database.searchable : RecordCount(database);
  std::vector<std::uint32_t> hashes;
  hashes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = StoredAt(database, i);
    std::size_t length = StoredNameLength(record);
    if (length == 0) break;
    hashes.push_back(hashOf(record, length));
  }
  database.searchable = hashes.size();
  database.bounded = true;
  return hashes;
}

// Groups the searchable records by their hashes, a counting sort over the hashes alone: the
// groups' sizes, then each record put in place from the last one back, which keeps every
// group in file order.
void BuildIndex(SearchIndex& index, const std::vector<std::uint32_t>& hashes) {
  std::size_t count = hashes.size();
  std::uint32_t groups = 1;
  while (groups < count) groups <<= 1;
  index.mask = groups - 1;
  index.start.assign(std::size_t{groups} + 1, 0);
  for (std::uint32_t hash : hashes) ++index.start[hash & index.mask];
  std::uint32_t end = 0;
  for (std::uint32_t g = 0; g < groups; ++g) index.start[g] = (end += index.start[g]);
  index.start[groups] = end;
  index.records.resize(count);
  for (std::size_t i = count; i-- > 0;) {
    index.records[--index.start[hashes[i] & index.mask]] = static_cast<std::uint32_t>(i);
  }
  index.built = true;
}

// The first record at or after `from` in the group of hash that isMatch accepts.
template <typename IsMatch>
std::size_t NextInGroup(const SearchIndex& index, std::uint32_t hash, std::size_t from,
                        IsMatch isMatch) {
  auto first = index.records.begin() + index.start[hash & index.mask];
  auto last = index.records.begin() + index.start[(hash & index.mask) + 1];
  for (auto at = std::lower_bound(first, last, from,
                                  [](std::uint32_t a, std::size_t b) { return a < b; });
       at != last; ++at) {
    if (isMatch(*at)) return *at;
  }
  return kNoRecord;
}

// Where a search that found nothing more leaves the position: after the stored record with
// an empty name that ended it, or at the end of the file.
std::size_t PositionAfterSearchEnd(const SatDatabase& database) {
  if (database.searchable < RecordCount(database)) {
    return (database.searchable + 1) * RecordSize(database);
  }
  return DatabaseSize(database);
}

// The next match at or after the current position, found in the index; past the records that
// the index covers, a plain scan for the next record that `accepts` takes.
template <typename IsMatch, typename Accepts>
void TakeNextMatch(SatDatabase& database, const SearchIndex& index, std::uint32_t hash,
                   IsMatch isMatch, Accepts accepts, SatRecord& record) {
  std::size_t from = database.position / RecordSize(database);
  if (from >= database.searchable) {
    do {
      ReadSatRecord(database, record);
    } while (!record.name.empty() && !accepts(record));
    return;
  }
  std::size_t next = NextInGroup(index, hash, from, isMatch);
  if (next != kNoRecord && DecodeAt(database, next, record)) {
    database.position = (next + 1) * RecordSize(database);
    return;
  }
  record.name.clear();
  database.position = PositionAfterSearchEnd(database);
}

// Decimal digits up to 2147483647; hex digits of up to 32 bits.
bool ParseDigits(std::string_view digits, bool hex, std::uint32_t& value) {
  std::uint32_t parsed = 0;
  if (!common::ParseUnsigned(digits, parsed, hex ? 16 : 10)) return false;
  if (!hex && parsed > 2147483647u) return false;
  value = parsed;
  return true;
}

}  // namespace

bool OpenDatabase(SatDatabase& database, const std::string& dosPath) {
  CloseDatabase(database);
  if (!platform::MapRecordFile(dosPath, database.file)) return false;
  ChooseLayout(database);
  return true;
}

void HoldDatabase(SatDatabase& database, std::vector<std::uint8_t> bytes) {
  CloseDatabase(database);
  database.held = std::move(bytes);
  ChooseLayout(database);
}

std::size_t DatabaseSize(const SatDatabase& database) {
  return database.file.slot >= 0 ? platform::MappedBytesLeft(database.file) : database.held.size();
}

void ReadSatRecord(SatDatabase& database, SatRecord& record) {
  if (NoWholeRecordLeft(database) ||
      !DecodeAt(database, database.position / RecordSize(database), record)) {
    record.name.clear();
    database.position = std::max(database.position, DatabaseSize(database));
    return;
  }
  database.position += RecordSize(database);
}

void FindByName(SatDatabase& database, std::string text, SatRecord& record) {
  if (!database.byName.built) {
    BuildIndex(database.byName, HashSearchable(database, StoredNameHash));
  }
  std::string target = common::UpCaseStr(std::move(text));
  auto isMatch = [&](std::size_t i) { return StoredNameEquals(StoredAt(database, i), target); };
  auto accepts = [&target](const SatRecord& r) { return r.name == target; };
  TakeNextMatch(database, database.byName, TargetHash(target), isMatch, accepts, record);
}

void FindByCatalog(SatDatabase& database, std::string text, SatRecord& record) {
  std::int32_t number = 0;
  if (!ParseCatalogNumber(text, number)) {
    record.name.clear();
    return;
  }
  if (!database.byCatalog.built) {
    BuildIndex(database.byCatalog,
               HashSearchable(database, [&database](const std::uint8_t* stored, std::size_t) {
                 return NumberHash(StoredCatalogNumber(*database.layout, stored));
               }));
  }
  auto isMatch = [&](std::size_t i) { return CatalogAt(database, i) == number; };
  auto accepts = [number](const SatRecord& r) { return r.catalogNumber == number; };
  TakeNextMatch(database, database.byCatalog, NumberHash(number), isMatch, accepts, record);
}

// from_chars reads the digits only: it takes no "+", no "$" before hex digits and no sign on
// an unsigned number. So the blanks, the sign and the "$" are read here, the digits as
// unsigned 32 bits, and the sign is applied in 32-bit arithmetic, so that hex from 80000000
// reads as negative and "-$1" as -1.
bool ParseCatalogNumber(std::string_view text, std::int32_t& number) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::uint32_t value = 0;
  bool hex = at < text.size() && text[at] == '$';
  if (!ParseDigits(text.substr(hex ? at + 1 : at), hex, value)) return false;
  if (negative) value = 0u - value;
  number = static_cast<std::int32_t>(value);
  return true;
}

void RewindDatabase(SatDatabase& database) { database.position = 0; }

bool DatabaseAtEnd(const SatDatabase& database) {
  return database.position >= DatabaseSize(database);
}

bool NoWholeRecordLeft(const SatDatabase& database) {
  return database.position + RecordSize(database) > DatabaseSize(database);
}

void CloseDatabase(SatDatabase& database) {
  platform::UnmapRecordFile(database.file);
  database = SatDatabase{};
}

}  // namespace satdb
