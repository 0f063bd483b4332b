// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database as a run finds it at its start, and its searches.
#include "satdb/sat_database.h"

#include <algorithm>
#include <bitset>
#include <span>
#include <utility>

#include "common/case_folding.h"
#include "common/text_rules.h"

namespace satdb {
namespace {

const std::uint8_t* StoredAt(const Database& database, std::size_t index) {
  const std::uint8_t* records = database.whole ? database.bytes.data : database.kept.data();
  return records + index * database.layout->recordSize;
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

// Groups the searchable records by the hashes taken as the file was read, a counting sort
// over the hashes alone: the groups' sizes, then each record put in place from the last one
// back, which keeps every group in file order. The hashes are released once grouped.
void BuildIndex(SearchIndex& index) {
  const std::vector<std::uint32_t>& hashes = index.hashes;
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
  std::vector<std::uint32_t>().swap(index.hashes);
  index.built = true;
}

// The records of hash's group that isMatch accepts, in file order; the groups are built at
// the first search.
template <typename IsMatch>
std::vector<std::size_t> MatchesOf(SearchIndex& index, std::uint32_t hash, IsMatch isMatch) {
  if (!index.built) BuildIndex(index);
  std::vector<std::size_t> matches;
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

// The look at every record that a load makes: where the searchable records end, and the
// hashes of their names and catalog numbers. Made as the file is read, each piece while it
// is still in the cache, so that no second pass goes over a large file.
struct RecordScan {
  const RecordLayout* layout = nullptr;  // the layout the records are taken in
  std::size_t scanned = 0;               // whole records looked at
  bool ended = false;                    // a record whose name is empty was met
  std::vector<std::uint32_t> nameHashes;
  std::vector<std::uint32_t> catalogHashes;
};

RecordScan StartScan(const RecordLayout& layout, std::size_t fileSize) {
  RecordScan scan;
  scan.layout = &layout;
  scan.nameHashes.reserve(fileSize / layout.recordSize);
  scan.catalogHashes.reserve(fileSize / layout.recordSize);
  return scan;
}

// Looks at the whole records of bytes not looked at yet, up to the first whose name is empty.
void Scan(RecordScan& scan, std::span<const std::uint8_t> bytes) {
  const RecordLayout& layout = *scan.layout;
  while (!scan.ended && (scan.scanned + 1) * layout.recordSize <= bytes.size()) {
    const std::uint8_t* stored = bytes.data() + scan.scanned * layout.recordSize;
    const std::size_t length = StoredNameLength(stored);
    if (length == 0) {
      scan.ended = true;
    } else {
      scan.nameHashes.push_back(StoredNameHash(stored, length));
      scan.catalogHashes.push_back(NumberHash(StoredCatalogNumber(layout, stored)));
      ++scan.scanned;
    }
  }
}

// The database of the image, with the scan made while it was read in the layout chosen when
// the file was opened; an image read from no file is scanned here.
Database DatabaseOfImage(platform::FileImage image, RecordScan scan) {
  Database database;
  database.bytes = std::move(image);
  if (scan.layout == nullptr) {
    scan = StartScan(DetectLayout(database.bytes.Bytes()), database.bytes.size);
    Scan(scan, database.bytes.Bytes());
  }
  database.layout = scan.layout;
  database.count = database.bytes.size / database.layout->recordSize;
  database.searchable = scan.nameHashes.size();
  database.byName.hashes = std::move(scan.nameHashes);
  database.byCatalog.hashes = std::move(scan.catalogHashes);
  return database;
}

// Hashes by their top 16 bits, which tell at once that most hashes are not among them.
using HashBits = std::bitset<1 << 16>;

std::size_t TopBits(std::uint32_t hash) { return hash >> 16; }

// The searchable records that a demand of searches finds, kept as the file is read, with the
// hashes that their indexes are grouped from, as a load of the whole file takes them.
struct Selection {
  const RecordLayout* layout = nullptr;  // chosen from the first piece
  bool ended = false;  // no searchable record is looked at: one with an empty name was met,
                       // or none is searched for
  bool list = false;   // every record is kept in kListedLayout
  std::vector<std::pair<std::uint32_t, std::string>> names;  // wanted, by hash
  std::vector<std::int32_t> catalogs;                        // wanted, in order
  HashBits nameBits;
  HashBits catalogBits;
  std::vector<std::uint8_t> kept;
  std::vector<std::uint32_t> nameHashes;
  std::vector<std::uint32_t> catalogHashes;
  std::vector<std::uint8_t> listed;
};

Selection StartSelection(const Demand& demand) {
  Selection selection;
  selection.list = demand.list;
  selection.ended = demand.names.empty() && demand.catalogs.empty();
  for (const std::string& name : demand.names) {
    selection.names.emplace_back(TargetHash(name), name);
    selection.nameBits.set(TopBits(selection.names.back().first));
  }
  std::sort(selection.names.begin(), selection.names.end());
  selection.catalogs = demand.catalogs;
  std::sort(selection.catalogs.begin(), selection.catalogs.end());
  for (std::int32_t number : selection.catalogs) {
    selection.catalogBits.set(TopBits(NumberHash(number)));
  }
  return selection;
}

bool NameWanted(const Selection& selection, const std::uint8_t* stored, std::size_t nameLength) {
  if (selection.names.empty()) return false;
  const std::uint32_t hash = StoredNameHash(stored, nameLength);
  if (!selection.nameBits.test(TopBits(hash))) return false;
  auto at = std::lower_bound(selection.names.begin(), selection.names.end(),
                             std::pair<std::uint32_t, std::string>{hash, {}});
  for (; at != selection.names.end() && at->first == hash; ++at) {
    if (StoredNameEquals(stored, at->second)) return true;
  }
  return false;
}

bool NumberWanted(const Selection& selection, const std::uint8_t* stored) {
  if (selection.catalogs.empty()) return false;
  const std::int32_t number = StoredCatalogNumber(*selection.layout, stored);
  return selection.catalogBits.test(TopBits(NumberHash(number))) &&
         std::binary_search(selection.catalogs.begin(), selection.catalogs.end(), number);
}

// Keeps the record if the demand's searches find it. A key that no search asks for is not
// looked at; the hashes of a record kept are taken again for its indexes.
void SelectSearchable(Selection& selection, const std::uint8_t* stored, std::size_t nameLength) {
  if (!NameWanted(selection, stored, nameLength) && !NumberWanted(selection, stored)) return;
  selection.kept.insert(selection.kept.end(), stored, stored + selection.layout->recordSize);
  selection.nameHashes.push_back(StoredNameHash(stored, nameLength));
  selection.catalogHashes.push_back(NumberHash(StoredCatalogNumber(*selection.layout, stored)));
}

// Looks at the whole records at the start of unused, keeping those that the demand's
// searches find, up to the first whose name is empty, and every one in kListedLayout if the
// list is asked for; the bytes looked at (all of them once nothing more is wanted).
std::size_t Select(Selection& selection, std::span<const std::uint8_t> unused) {
  const RecordLayout& layout = *selection.layout;
  std::size_t at = 0;
  for (; at + layout.recordSize <= unused.size(); at += layout.recordSize) {
    if (selection.ended && !selection.list) return unused.size();
    const std::uint8_t* stored = unused.data() + at;
    if (selection.list) {
      selection.listed.resize(selection.listed.size() + kListedLayout.recordSize);
      ListRecord(layout, stored,
                 selection.listed.data() + selection.listed.size() - kListedLayout.recordSize);
    }
    if (selection.ended) continue;
    const std::size_t length = StoredNameLength(stored);
    if (length == 0) {
      selection.ended = true;
    } else {
      SelectSearchable(selection, stored, length);
    }
  }
  return at;
}

Database DatabaseOfSelection(Selection selection) {
  Database database;
  database.whole = false;
  if (selection.layout != nullptr) database.layout = selection.layout;
  database.kept = std::move(selection.kept);
  database.listed = std::move(selection.listed);
  database.count = database.searchable = selection.nameHashes.size();
  database.byName.hashes = std::move(selection.nameHashes);
  database.byCatalog.hashes = std::move(selection.catalogHashes);
  return database;
}

bool LoadWhole(const std::string& dosPath, Database& database) {
  RecordScan scan;
  const auto onPiece = [&scan](std::span<const std::uint8_t> read, std::size_t fileSize) {
    if (scan.layout == nullptr) scan = StartScan(DetectLayoutOfStart(read, fileSize), fileSize);
    Scan(scan, read);
  };
  platform::FileImage image;
  if (!platform::ReadFileImage(dosPath, image, onPiece)) return false;
  database = DatabaseOfImage(std::move(image), std::move(scan));
  return true;
}

// Only the records that the demand finds are kept, each piece looked at in the buffer it
// was read into: the file costs no memory of its own, however large.
bool LoadSelection(const std::string& dosPath, Database& database, const Demand& demand) {
  Selection selection = StartSelection(demand);
  const auto use = [&selection](std::span<const std::uint8_t> unused, std::size_t fileSize) {
    if (selection.layout == nullptr) {
      selection.layout = &DetectLayoutOfStart(unused, fileSize);
      if (selection.list) {
        selection.listed.reserve(fileSize / selection.layout->recordSize *
                                 kListedLayout.recordSize);
      }
    }
    return Select(selection, unused);
  };
  if (!platform::ReadFilePieces(dosPath, use)) return false;
  database = DatabaseOfSelection(std::move(selection));
  return true;
}

}  // namespace

Demand DemandOfSearches() {
  Demand demand;
  demand.everything = false;
  return demand;
}

void WantName(Demand& demand, std::string_view text) { demand.names.push_back(NameKey(text)); }

void WantCatalog(Demand& demand, std::string_view text) {
  std::int32_t number = 0;
  if (ParseCatalogNumber(text, number)) demand.catalogs.push_back(number);
}

bool LoadDatabase(const std::string& dosPath, Database& database, const Demand& demand) {
  return demand.everything ? LoadWhole(dosPath, database)
                           : LoadSelection(dosPath, database, demand);
}

Database DatabaseOfBytes(std::span<const std::uint8_t> bytes, const Demand& demand) {
  if (demand.everything) return DatabaseOfImage(platform::ImageOfBytes(bytes), RecordScan{});
  Selection selection = StartSelection(demand);
  selection.layout = &DetectLayout(bytes);
  (void)Select(selection, bytes);
  return DatabaseOfSelection(std::move(selection));
}

SatRecord RecordAt(const Database& database, std::size_t index) {
  SatRecord record;
  (void)DecodeRecord(*database.layout, StoredAt(database, index), record);
  return record;
}

std::size_t ListedCount(const Database& database) {
  return database.whole ? database.count : database.listed.size() / kListedLayout.recordSize;
}

SatRecord ListedAt(const Database& database, std::size_t index) {
  if (database.whole) return RecordAt(database, index);
  SatRecord record;
  (void)DecodeRecord(kListedLayout, database.listed.data() + index * kListedLayout.recordSize,
                     record);
  return record;
}

std::vector<std::size_t> FindByName(const Database& database, std::string_view text) {
  const std::string target = NameKey(text);
  return MatchesOf(database.byName, TargetHash(target),
                   [&](std::size_t i) { return StoredNameEquals(StoredAt(database, i), target); });
}

std::vector<std::size_t> FindByCatalog(const Database& database, std::string_view text) {
  std::int32_t number = 0;
  if (!ParseCatalogNumber(text, number)) return {};
  return MatchesOf(database.byCatalog, NumberHash(number), [&](std::size_t i) {
    return StoredCatalogNumber(*database.layout, StoredAt(database, i)) == number;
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
