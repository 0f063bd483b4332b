// SPDX-License-Identifier: GPL-2.0-or-later
// FBB's satellite database: its records read in order, and the searches by name and number.
//
// The file is mapped read-only when it is opened and kept for the run (a record that the
// updater cuts from the file meanwhile reads as the end of the database); the searches answer
// from an index of the records before the first one with an empty name, one index per kind of
// search built at its first search, and give exactly what a scan from the current position to that
// record would give. Building an index costs one pass over those records; each later call
// costs the matches it passes over, whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/record_file.h"
#include "satdb/record_layout.h"
#include "satdb/sat_record.h"

namespace satdb {

// The searchable records by one key: their numbers in groups by a hash of the key, each
// group in file order, so that the matches of a key come in the order a scan meets them.
struct SearchIndex {
  bool built = false;
  std::uint32_t mask = 0;              // the number of groups less one (a power of two less one)
  std::vector<std::uint32_t> start;    // where each group begins in records, then its end
  std::vector<std::uint32_t> records;  // record numbers, group after group
};

struct SatDatabase {
  platform::MappedFile file;                 // the file, mapped read-only
  std::vector<std::uint8_t> held;            // or, without a file, the bytes given to HoldDatabase
  const RecordLayout* layout = &kDosLayout;  // chosen by DetectLayout when the file is opened
  std::size_t position = 0;                  // byte offset of the next record to read
  bool bounded = false;                      // searchable has been counted
  std::size_t searchable = 0;                // records before the first one whose name is empty
  SearchIndex byName;
  SearchIndex byCatalog;
};

// Opens the database at dosPath for reading, maps it and chooses its layout (DetectLayout).
// False when it cannot be opened or mapped.
[[nodiscard]] bool OpenDatabase(SatDatabase& database, const std::string& dosPath);

// A database of the given bytes, as if read from a file (for tests, fuzzing and timing).
void HoldDatabase(SatDatabase& database, std::vector<std::uint8_t> bytes);

// The bytes of the database that can still be read: the file's size, or less once part of
// the file was found cut away during the run.
std::size_t DatabaseSize(const SatDatabase& database);

// Reads the record at the current position into record and moves on by one record. A failed
// read (the end, or a trailing partial record) empties the name, leaves the other fields as
// they were and puts the position at the end of the file.
void ReadSatRecord(SatDatabase& database, SatRecord& record);

// Reads on to the next record whose name equals text without regard to case; the position
// then stands after it. Otherwise the name comes back empty and the position stands after the
// record with an empty name that ended the search, or at the end.
void FindByName(SatDatabase& database, std::string text, SatRecord& record);

// As FindByName, for the next record whose catalogNumber equals the number in text. A text
// that is not a number empties the name at once and leaves the position as it was.
void FindByCatalog(SatDatabase& database, std::string text, SatRecord& record);

// The number in text: leading blanks, an optional sign, then decimal digits or "$" and hex
// digits, nothing after. Decimal above 2147483647 fails; hex of more than 32 bits fails and
// from 80000000 reads as negative. False when the text is not such a number.
[[nodiscard]] bool ParseCatalogNumber(std::string_view text, std::int32_t& number);

void RewindDatabase(SatDatabase& database);

// True when the current position is at or beyond the end of the file.
bool DatabaseAtEnd(const SatDatabase& database);

// True when no whole record is left after the current position: the end of the satellite
// list, which a trailing partial record does not hold off.
bool NoWholeRecordLeft(const SatDatabase& database);

void CloseDatabase(SatDatabase& database);

}  // namespace satdb
