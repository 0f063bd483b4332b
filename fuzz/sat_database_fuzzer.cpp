// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a satellite database, searched and read as the interpreter and
// the list do, against a plain sequential scan of the records (the searches answer from an
// index, which must give exactly what the scan gives).
//
//   byte 0      the number of steps (low four bits)
//   each step   a kind byte (low two bits: 0 rewind, 1 FindByName, 2 FindByCatalog,
//               3 ReadSatRecord), a length byte and that many bytes of search text
//   the rest    the database, in the layout DetectLayout chooses for it
// After every step the record found (its name and catalog number), the position and
// DatabaseAtEnd must be the scan's.
#include <cstddef>
#include <cstdint>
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

// The database as a plain file of records read in order from a position.
struct Scan {
  std::vector<std::uint8_t> bytes;
  const satdb::RecordLayout& layout;
  std::size_t position = 0;
};

void ScanRead(Scan& scan, SatRecord& record) {
  std::size_t size = scan.layout.recordSize;
  if (scan.position + size > scan.bytes.size()) {
    record.name.clear();
    if (scan.position < scan.bytes.size()) scan.position = scan.bytes.size();
    return;
  }
  (void)satdb::DecodeRecord(scan.layout, scan.bytes.data() + scan.position, record);
  scan.position += size;
}

void ScanByName(Scan& scan, const std::string& text, SatRecord& record) {
  std::string target = common::UpCaseStr(text);
  do {
    ScanRead(scan, record);
  } while (!record.name.empty() && record.name != target);
}

void ScanByCatalog(Scan& scan, const std::string& text, SatRecord& record) {
  std::int32_t number = 0;
  if (!satdb::ParseCatalogNumber(text, number)) {
    record.name.clear();
    return;
  }
  do {
    ScanRead(scan, record);
  } while (!record.name.empty() && record.catalogNumber != number);
}

void Apply(const Step& step, satdb::SatDatabase& database, SatRecord& record) {
  switch (step.kind) {
    case 0: satdb::RewindDatabase(database); break;
    case 1: satdb::FindByName(database, step.text, record); break;
    case 2: satdb::FindByCatalog(database, step.text, record); break;
    default: satdb::ReadSatRecord(database, record); break;
  }
}

void ApplyToScan(const Step& step, Scan& scan, SatRecord& record) {
  switch (step.kind) {
    case 0: scan.position = 0; break;
    case 1: ScanByName(scan, step.text, record); break;
    case 2: ScanByCatalog(scan, step.text, record); break;
    default: ScanRead(scan, record); break;
  }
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
    steps.push_back({data[0] & 3, std::string(reinterpret_cast<const char*>(data + 2), length)});
    data += 2 + length;
    size -= 2 + length;
  }
  return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Step> steps = ReadSteps(data, size);
  satdb::SatDatabase database;
  satdb::HoldDatabase(database, std::vector<std::uint8_t>(data, data + size));
  Scan scan{database.held, *database.layout, 0};
  SatRecord found;
  SatRecord scanned;
  for (const Step& step : steps) {
    Apply(step, database, found);
    ApplyToScan(step, scan, scanned);
    if (step.kind != 0) {
      fuzz::Require(found.name == scanned.name, "a search found another record than the scan");
      fuzz::Require(found.name.empty() || found.catalogNumber == scanned.catalogNumber,
                    "a search found another record of the same name than the scan");
    }
    fuzz::Require(database.position == scan.position, "a search left another position");
    fuzz::Require(satdb::DatabaseAtEnd(database) == (scan.position >= scan.bytes.size()),
                  "DatabaseAtEnd differs from the scan's position");
  }
  return 0;
}
