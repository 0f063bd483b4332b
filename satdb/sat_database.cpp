// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database as a run finds it at its start, and its searches.
#include "satdb/sat_database.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/case_folding.h"
#include "common/text_rules.h"

namespace satdb {

// The searchable records by one key: their numbers in groups by a hash of the key, each group
// in file order, so that the matches of a key come in file order. It gives what a look at
// every searchable record would give, so building it changes no answer; a key that the
// demand said no search would ask for has none, and its searches look at every record.
struct SearchIndex {
  bool built = false;
  std::uint32_t mask = 0;              // the number of groups less one (a power of two less one)
  std::vector<std::uint32_t> start;    // where each group begins in records, then its end
  std::vector<std::uint32_t> records;  // record numbers, group after group
};

struct Database::Snapshot {
  const RecordLayout* layout = &kDosLayout;  // chosen from the file's first records and size
  std::vector<std::uint8_t> records;         // the records kept, back to back, in layout
  std::size_t count = 0;                     // records kept
  std::size_t searchable = 0;                // of them, those the searches look at
  SearchIndex byName;
  SearchIndex byCatalog;
};

// The one way in to a database's snapshot, for the loader and the searches here.
struct Loaded {
  static const Database::Snapshot& Of(const Database& database) {
    static const Database::Snapshot kEmpty;
    return database.snapshot_ ? *database.snapshot_ : kEmpty;
  }
  static Database Holding(Database::Snapshot snapshot) {
    Database database;
    database.snapshot_ = std::make_unique<const Database::Snapshot>(std::move(snapshot));
    return database;
  }
};

Database::Database() = default;
Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;
Database::~Database() = default;

namespace {

using Snapshot = Database::Snapshot;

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

// What a name search for text compares the stored names with, as DecodeRecord reads them.
std::string NameKey(std::string_view text) { return common::UpCaseStr(std::string(text)); }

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

// Groups the searchable records by their hashes, a counting sort over the hashes alone: the
// groups' sizes, then each record put in place from the last one back, which keeps every
// group in file order.
SearchIndex IndexOfHashes(const std::vector<std::uint32_t>& hashes) {
  SearchIndex index;
  const std::size_t count = hashes.size();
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
  return index;
}

// The searchable records of hash's group that isMatch accepts, in file order; every
// searchable record when the index was not built.
template <typename IsMatch>
std::vector<std::size_t> MatchesOf(const Snapshot& snapshot, const SearchIndex& index,
                                   std::uint32_t hash, IsMatch isMatch) {
  std::vector<std::size_t> matches;
  if (!index.built) {
    for (std::size_t i = 0; i < snapshot.searchable; ++i) {
      if (isMatch(i)) matches.push_back(i);
    }
    return matches;
  }
  const std::uint32_t group = hash & index.mask;
  for (std::uint32_t at = index.start[group]; at < index.start[group + 1]; ++at) {
    if (isMatch(index.records[at])) matches.push_back(index.records[at]);
  }
  return matches;
}

// Decimal digits up to 2147483647; hex digits of up to 32 bits.
bool ParseDigits(std::string_view digits, bool hex, std::uint32_t& value) {
  std::uint32_t parsed = 0;
  if (!common::ParseUnsigned(digits, parsed, hex ? 16 : 10)) return false;
  if (!hex && parsed > 2147483647u) return false;
  value = parsed;
  return true;
}

// Hashes by their top bits, which tell at once that most hashes are not among them: at least
// 64 bits a hash held, up to 2^16 bits, so that a few searches take a few words of memory
// and a thousand the whole table.
class HashFilter {
 public:
  void Size(std::size_t count) {
    shift_ = 32 - 6;
    while (shift_ > 16 && (std::size_t{1} << (32 - shift_)) < count * 64) --shift_;
    words_.assign((std::size_t{1} << (32 - shift_)) / 64, 0);
  }
  void Add(std::uint32_t hash) {
    const std::uint32_t bit = hash >> shift_;
    words_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  bool MayHold(std::uint32_t hash) const {
    const std::uint32_t bit = hash >> shift_;
    return (words_[bit / 64] >> (bit % 64) & 1) != 0;
  }

 private:
  int shift_ = 26;
  std::vector<std::uint64_t> words_ = std::vector<std::uint64_t>(1, 0);
};

// The one loader: the records looked at once each, as the pieces of the file come, the
// searchable ones kept when the demand keeps every record or its searches find them, the
// others when it keeps every record, and the hashes of every searchable record kept taken
// for the indexes that the demand's searches need, which are built at the end.
class Loader {
 public:
  explicit Loader(const Demand& demand) {
    keepAll_ = demand.allRecords;
    indexNames_ = demand.allKeys || !demand.names.empty();
    indexCatalogs_ = demand.allKeys || !demand.catalogs.empty();
    nameBits_.Size(demand.names.size());
    for (const std::string& name : demand.names) {
      names_.emplace_back(TargetHash(name), name);
      nameBits_.Add(names_.back().first);
      if (name.size() < 64) nameLengths_ |= std::uint64_t{1} << name.size();
    }
    std::sort(names_.begin(), names_.end());
    catalogs_ = demand.catalogs;
    std::sort(catalogs_.begin(), catalogs_.end());
    catalogBits_.Size(catalogs_.size());
    for (std::int32_t number : catalogs_) catalogBits_.Add(NumberHash(number));
    ended_ = !keepAll_ && names_.empty() && catalogs_.empty();
  }

  bool Started() const { return started_; }

  // The layout is chosen from the first piece; the memory for every record is had at once.
  void Start(const RecordLayout& layout, std::size_t fileSize) {
    started_ = true;
    snapshot_.layout = &layout;
    const std::size_t whole = fileSize / layout.recordSize;
    if (keepAll_) snapshot_.records.reserve(whole * layout.recordSize);
    if (keepAll_ && indexNames_) nameHashes_.reserve(whole);
    if (keepAll_ && indexCatalogs_) catalogHashes_.reserve(whole);
  }

  // Looks at the whole records at the start of unused; the bytes looked at (all of them once
  // nothing more is wanted). Every record is copied in one piece when all are kept.
  std::size_t Take(std::span<const std::uint8_t> unused) {
    const std::size_t size = snapshot_.layout->recordSize;
    const std::size_t whole = unused.size() / size * size;
    if (ended_ && !keepAll_) return unused.size();
    for (std::size_t at = 0; at < whole && !ended_; at += size) Look(unused.data() + at);
    if (keepAll_) {
      snapshot_.records.insert(snapshot_.records.end(), unused.data(), unused.data() + whole);
    }
    return whole;
  }

  Database Finish() {
    snapshot_.count = snapshot_.records.size() / snapshot_.layout->recordSize;
    snapshot_.searchable = searchable_;
    if (indexNames_) snapshot_.byName = IndexOfHashes(nameHashes_);
    if (indexCatalogs_) snapshot_.byCatalog = IndexOfHashes(catalogHashes_);
    return Loaded::Holding(std::move(snapshot_));
  }

 private:
  // A record up to the first whose name is empty, which ends the searchable ones.
  void Look(const std::uint8_t* stored) {
    const std::size_t length = StoredNameLength(stored);
    if (length == 0) {
      ended_ = true;
      return;
    }
    if (!keepAll_ && !NameWanted(stored, length) && !NumberWanted(stored)) return;
    if (!keepAll_) {
      snapshot_.records.insert(snapshot_.records.end(), stored,
                               stored + snapshot_.layout->recordSize);
    }
    ++searchable_;
    if (indexNames_) nameHashes_.push_back(StoredNameHash(stored, length));
    if (indexCatalogs_) {
      catalogHashes_.push_back(NumberHash(StoredCatalogNumber(*snapshot_.layout, stored)));
    }
  }

  bool NameWanted(const std::uint8_t* stored, std::size_t length) const {
    if (length >= 64 || (nameLengths_ >> length & 1) == 0) return false;
    const std::uint32_t hash = StoredNameHash(stored, length);
    if (!nameBits_.MayHold(hash)) return false;
    auto at = std::lower_bound(names_.begin(), names_.end(),
                               std::pair<std::uint32_t, std::string>{hash, {}});
    for (; at != names_.end() && at->first == hash; ++at) {
      if (StoredNameEquals(stored, at->second)) return true;
    }
    return false;
  }

  bool NumberWanted(const std::uint8_t* stored) const {
    if (catalogs_.empty()) return false;
    const std::int32_t number = StoredCatalogNumber(*snapshot_.layout, stored);
    return catalogBits_.MayHold(NumberHash(number)) &&
           std::binary_search(catalogs_.begin(), catalogs_.end(), number);
  }

  bool keepAll_ = true;
  bool indexNames_ = true;
  bool indexCatalogs_ = true;
  bool started_ = false;
  bool ended_ = false;  // no more searchable records: one whose name is empty was met, or
                        // only the records of searches are kept and none is searched for
  std::vector<std::pair<std::uint32_t, std::string>> names_;  // wanted, by hash
  std::uint64_t nameLengths_ = 0;       // bit n set when a wanted name has n characters
  std::vector<std::int32_t> catalogs_;  // wanted, in order
  HashFilter nameBits_;
  HashFilter catalogBits_;
  Snapshot snapshot_;
  std::size_t searchable_ = 0;
  std::vector<std::uint32_t> nameHashes_;
  std::vector<std::uint32_t> catalogHashes_;
};

}  // namespace

Demand DemandOfSearches() {
  Demand demand;
  demand.allRecords = false;
  demand.allKeys = false;
  return demand;
}

void WantName(Demand& demand, std::string_view text) { demand.names.push_back(NameKey(text)); }

void WantCatalog(Demand& demand, std::string_view text) {
  std::int32_t number = 0;
  if (ParseCatalogNumber(text, number)) demand.catalogs.push_back(number);
}

bool LoadDatabase(platform::ReadOnlyFile& file, const Demand& demand, Database& database) {
  Loader loader(demand);
  const auto use = [&loader](std::span<const std::uint8_t> unused, std::size_t fileSize) {
    if (!loader.Started()) loader.Start(DetectLayoutOfStart(unused, fileSize), fileSize);
    return loader.Take(unused);
  };
  if (!platform::ReadPieces(file, use)) {
    database = Database();
    return false;
  }
  database = loader.Finish();
  return true;
}

bool LoadDatabase(const std::string& dosPath, Database& database, const Demand& demand) {
  platform::ReadOnlyFile file;
  if (!platform::OpenReadOnly(file, platform::ResolvePath(dosPath))) {
    database = Database();
    return false;
  }
  return LoadDatabase(file, demand, database);
}

Database DatabaseOfBytes(std::span<const std::uint8_t> bytes, const Demand& demand) {
  Loader loader(demand);
  loader.Start(DetectLayout(bytes), bytes.size());
  (void)loader.Take(bytes);
  return loader.Finish();
}

const RecordLayout& LayoutOf(const Database& database) { return *Loaded::Of(database).layout; }

std::size_t RecordCount(const Database& database) { return Loaded::Of(database).count; }

std::size_t SearchableCount(const Database& database) { return Loaded::Of(database).searchable; }

const std::uint8_t* StoredAt(const Database& database, std::size_t index) {
  const Snapshot& snapshot = Loaded::Of(database);
  return snapshot.records.data() + index * snapshot.layout->recordSize;
}

SatRecord RecordAt(const Database& database, std::size_t index) {
  SatRecord record;
  (void)DecodeRecord(LayoutOf(database), StoredAt(database, index), record);
  return record;
}

std::vector<std::size_t> FindByName(const Database& database, std::string_view text) {
  const std::string target = NameKey(text);
  return MatchesOf(Loaded::Of(database), Loaded::Of(database).byName, TargetHash(target),
                   [&](std::size_t i) { return StoredNameEquals(StoredAt(database, i), target); });
}

std::vector<std::size_t> FindByCatalog(const Database& database, std::string_view text) {
  std::int32_t number = 0;
  if (!ParseCatalogNumber(text, number)) return {};
  const Snapshot& snapshot = Loaded::Of(database);
  return MatchesOf(snapshot, snapshot.byCatalog, NumberHash(number), [&](std::size_t i) {
    return StoredCatalogNumber(*snapshot.layout, StoredAt(database, i)) == number;
  });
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

}  // namespace satdb
