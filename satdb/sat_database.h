// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database as a run finds it at its start: the records in file order, and
// the searches by name and by catalog number.
//
// The file is read once, opened for reading only, and the run answers from what it read: a
// file that the updater rewrites or cuts meanwhile changes nothing of the run. One loader
// reads it a piece at a time, keeping every record or, when the run's message has said
// beforehand which names and numbers it searches for (a Demand), only the records that those
// searches can find, and builds the indexes of the searches as it goes; the database is then
// never changed. The searches look only at the records before the first one whose name is
// empty, as the list does not: it takes every whole record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_image.h"
#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdb {

// What a run will ask of the database, known before it is read: every record (for the list,
// the timetable, the hints, or a message that was not looked at), or only the records that
// searches for these names and catalog numbers find; and the searches that may come, whose
// indexes are built.
struct Demand {
  bool allRecords = true;          // every record is kept
  bool allKeys = true;             // searches by name and by number may come whatever names says
  std::vector<std::string> names;  // upper-cased, as FindByName compares them
  std::vector<std::int32_t> catalogs;
};

// A demand of the searches that WantName and WantCatalog add, none yet.
Demand DemandOfSearches();

// Adds the name that FindByName(text) looks for.
void WantName(Demand& demand, std::string_view text);

// Adds the number that FindByCatalog(text) looks for; a text that is not a number adds none.
void WantCatalog(Demand& demand, std::string_view text);

// The records as read, and their indexes; empty until loaded, then never changed. It can be
// moved, not copied.
class Database {
 public:
  Database();
  Database(Database&& other) noexcept;
  Database& operator=(Database&& other) noexcept;
  ~Database();

  struct Snapshot;  // what was read, defined where it is loaded

 private:
  friend struct Loaded;
  std::unique_ptr<const Snapshot> snapshot_;
};

// Reads the database from the file open at its start (see platform::OpenReadOnly), choosing
// its layout from its first records and the size it had when opened, and keeps what demand
// asks for. False when a read fails; database is then empty.
[[nodiscard]] bool LoadDatabase(platform::ReadOnlyFile& file, const Demand& demand,
                                Database& database);

// Opens the database at dosPath (see ResolveDosPath) and reads it as above. False when it
// cannot be opened or read or is not a regular file.
[[nodiscard]] bool LoadDatabase(const std::string& dosPath, Database& database,
                                const Demand& demand = {});

// The database of these bytes, as if read from a file.
Database DatabaseOfBytes(std::span<const std::uint8_t> bytes, const Demand& demand = {});

// The layout the records are read in.
const RecordLayout& LayoutOf(const Database& database);

// The records kept: every whole record of the file when every record was asked for, else the
// searchable records that the demand's searches find, in file order.
std::size_t RecordCount(const Database& database);

// The records the searches look at, the first of those kept: up to the first record whose
// name is empty.
std::size_t SearchableCount(const Database& database);

// The stored bytes of record index (below RecordCount), in LayoutOf(database).
const std::uint8_t* StoredAt(const Database& database, std::size_t index);

// Record index (below RecordCount) as the server reads it (see DecodeRecord). An integer of
// a 150-byte record that does not fit 32 bits keeps its low 32 bits.
SatRecord RecordAt(const Database& database, std::size_t index);

// The numbers of the searchable records whose name equals text without regard to case, in
// file order.
std::vector<std::size_t> FindByName(const Database& database, std::string_view text);

// The numbers of the searchable records whose catalogNumber is the number in text, in file
// order; none for a text that is not a number.
std::vector<std::size_t> FindByCatalog(const Database& database, std::string_view text);

// The number in text: leading blanks, an optional sign, then decimal digits or "$" and hex
// digits, nothing after. Decimal above 2147483647 fails; hex of more than 32 bits fails and
// from 80000000 reads as negative. False when the text is not such a number.
[[nodiscard]] bool ParseCatalogNumber(std::string_view text, std::int32_t& number);

}  // namespace satdb
