// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database as a run finds it at its start: the records in file order, and
// the searches by name and by catalog number.
//
// The file is read once, opened for reading only, and the run answers from what it read: a
// file that the updater rewrites or cuts meanwhile changes nothing of the run. It is read
// whole into memory of its own, or, when the run's message has said beforehand which names
// and numbers it searches for (a Demand), only the records that those searches can find are
// kept as the file goes by. The records are decoded where they are used. The searches look
// only at the records before the first one whose name is empty, as the list does not: it
// takes every whole record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_image.h"
#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdb {

// The searchable records by one key: their numbers in groups by a hash of the key, each
// group in file order, so that the matches of a key come in file order. The hashes are taken
// as the file is read, each record looked at once while its bytes are fresh; the groups are
// built from them at the first search of their kind, so that a run searching only by name
// never groups the catalog numbers. It gives what a look at every searchable record would
// give, so building it changes no answer.
struct SearchIndex {
  std::vector<std::uint32_t> hashes;  // each searchable record's, in file order, until built
  bool built = false;
  std::uint32_t mask = 0;              // the number of groups less one (a power of two less one)
  std::vector<std::uint32_t> start;    // where each group begins in records, then its end
  std::vector<std::uint32_t> records;  // record numbers, group after group
};

// What a run will ask of the database, known from its message before the database is read:
// every record (for the timetable, the hints, or a message that was not looked at), or only
// the records that searches for these names and catalog numbers find, with what the list
// shows of every record when the list is asked for.
struct Demand {
  bool everything = true;
  bool list = false;               // what the list shows of every record (see ListedAt)
  std::vector<std::string> names;  // upper-cased, as FindByName compares them
  std::vector<std::int32_t> catalogs;
};

// A demand of the searches that WantName and WantCatalog add, none yet.
Demand DemandOfSearches();

// Adds the name that FindByName(text) looks for.
void WantName(Demand& demand, std::string_view text);

// Adds the number that FindByCatalog(text) looks for; a text that is not a number adds none.
void WantCatalog(Demand& demand, std::string_view text);

// Built by LoadDatabase or DatabaseOfBytes; its records are only read after that.
struct Database {
  platform::FileImage bytes;                 // the file as read, a trailing partial record too
  const RecordLayout* layout = &kDosLayout;  // chosen by DetectLayoutOfStart when opened
  std::size_t count = 0;                     // whole records
  std::size_t searchable = 0;                // records before the first one whose name is empty
  mutable SearchIndex byName;
  mutable SearchIndex byCatalog;
  // False when a Demand of searches was read: then bytes is empty, and the records are only
  // the searchable ones that those searches find, in file order, back to back in kept (count
  // and searchable both their number), which the searches answer as the whole file would;
  // listed holds every whole record in kListedLayout when the demand asked for the list.
  bool whole = true;
  std::vector<std::uint8_t> kept;
  std::vector<std::uint8_t> listed;
};

// Reads the database at dosPath (see ResolveDosPath), opened for reading only, and chooses
// its layout from its first records and the size it has when opened; for a demand of
// searches only, keeps just the records they find. False when it cannot be opened or read or
// is not a regular file.
[[nodiscard]] bool LoadDatabase(const std::string& dosPath, Database& database,
                                const Demand& demand = {});

// The database of these bytes, as if read from a file.
Database DatabaseOfBytes(std::span<const std::uint8_t> bytes, const Demand& demand = {});

// Record index (below database.count) as the server reads it (see DecodeRecord). An integer
// of a 150-byte record that does not fit 32 bits keeps its low 32 bits.
SatRecord RecordAt(const Database& database, std::size_t index);

// The number of records the satellite list shows: every whole record of the file.
std::size_t ListedCount(const Database& database);

// Record index (below ListedCount) with the fields that the list shows as RecordAt reads
// them: name, catalogNumber, epochYear and epochDay (every field of a whole database's).
SatRecord ListedAt(const Database& database, std::size_t index);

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
