// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a satellite database, searched as the interpreter searches it,
// against a plain pass over its records: a search must give every searchable record whose
// decoded name or catalog number matches, in file order, and nothing else. The database
// read for a demand of the same searches must find the same records, and one read for every
// record besides must keep every record as the file holds it.
//
//   byte 0      the number of searches (low four bits)
//   each search a kind byte (low bit: 0 by name, 1 by catalog number), a length byte and that
//               many bytes of search text
//   the rest    the database, in the layout DetectLayout chooses for it
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/case_folding.h"
#include "fuzz/harness.h"
#include "satdb/record_layout.h"
#include "satdb/sat_database.h"
#include "satdb/sat_record.h"

namespace {

using satdb::SatRecord;

struct Step {
  int kind;
  std::string text;
};

// The records a search must find, by a pass over the records up to the first empty name.
std::vector<std::size_t> Scanned(const satdb::Database& database, const Step& step) {
  std::vector<std::size_t> found;
  const std::string target = common::UpCaseStr(step.text);
  std::int32_t number = 0;
  if (step.kind == 1 && !satdb::ParseCatalogNumber(step.text, number)) return found;
  for (std::size_t i = 0; i < satdb::RecordCount(database); ++i) {
    const SatRecord record = satdb::RecordAt(database, i);
    if (record.name.empty()) break;
    if (step.kind == 0 ? record.name == target : record.catalogNumber == number) {
      found.push_back(i);
    }
  }
  return found;
}

// The steps at the start of the input; the rest of it is the database.
std::vector<Step> ReadSteps(const std::uint8_t*& data, std::size_t& size) {
  std::vector<Step> steps;
  if (size == 0) return steps;
  int count = data[0] & 15;
  ++data;
  --size;
  for (int i = 0; i < count && size >= 2; ++i) {
    std::size_t length = data[1] < size - 2 ? data[1] : size - 2;
    steps.push_back({data[0] & 1, std::string(reinterpret_cast<const char*>(data + 2), length)});
    data += 2 + length;
    size -= 2 + length;
  }
  return steps;
}

// The fields that tell records apart in these searches and answers.
bool SameRecord(const SatRecord& a, const SatRecord& b) {
  return a.name == b.name && a.catalogNumber == b.catalogNumber && a.epochYear == b.epochYear &&
         a.elementSet == b.elementSet && a.epochRev == b.epochRev;
}

// Every search finds in the database kept for their demand what it finds in the whole; a
// demand of every record (the list's) keeps every record as the file holds it.
void CheckDemand(const std::vector<Step>& steps, const satdb::Database& whole,
                 const std::vector<std::uint8_t>& bytes, bool allRecords) {
  satdb::Demand demand = satdb::DemandOfSearches();
  demand.allRecords = allRecords;
  for (const Step& step : steps) {
    if (step.kind == 0) satdb::WantName(demand, step.text);
    if (step.kind == 1) satdb::WantCatalog(demand, step.text);
  }
  const satdb::Database kept = satdb::DatabaseOfBytes(bytes, demand);
  const satdb::RecordLayout& layout = satdb::LayoutOf(whole);
  fuzz::Require(&satdb::LayoutOf(kept) == &layout, "another layout for a demand");
  if (allRecords) {
    fuzz::Require(satdb::RecordCount(kept) == satdb::RecordCount(whole) &&
                      satdb::SearchableCount(kept) == satdb::SearchableCount(whole),
                  "a demand of every record kept another count");
    for (std::size_t i = 0; i < satdb::RecordCount(whole) && i < satdb::RecordCount(kept); ++i) {
      fuzz::Require(
          std::memcmp(satdb::StoredAt(kept, i), satdb::StoredAt(whole, i), layout.recordSize) == 0,
          "a demand of every record kept a record otherwise");
    }
  }
  for (const Step& step : steps) {
    const bool byName = step.kind == 0;
    const std::vector<std::size_t> all =
        byName ? satdb::FindByName(whole, step.text) : satdb::FindByCatalog(whole, step.text);
    const std::vector<std::size_t> some =
        byName ? satdb::FindByName(kept, step.text) : satdb::FindByCatalog(kept, step.text);
    fuzz::Require(all.size() == some.size(), "a demand's database found other records");
    for (std::size_t k = 0; k < all.size() && k < some.size(); ++k) {
      fuzz::Require(SameRecord(satdb::RecordAt(whole, all[k]), satdb::RecordAt(kept, some[k])),
                    "a demand's database answered with another record");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Step> steps = ReadSteps(data, size);
  const std::vector<std::uint8_t> bytes(data, data + size);
  const satdb::Database database = satdb::DatabaseOfBytes(bytes);
  fuzz::Require(satdb::RecordCount(database) == size / satdb::LayoutOf(database).recordSize,
                "a wrong record count");
  fuzz::Require(satdb::SearchableCount(database) <= satdb::RecordCount(database),
                "more searchable records than records");
  for (const Step& step : steps) {
    const std::vector<std::size_t> found = step.kind == 0
                                               ? satdb::FindByName(database, step.text)
                                               : satdb::FindByCatalog(database, step.text);
    fuzz::Require(found == Scanned(database, step), "a search found other records than the scan");
  }
  CheckDemand(steps, database, bytes, false);
  CheckDemand(steps, database, bytes, true);
  return 0;
}
