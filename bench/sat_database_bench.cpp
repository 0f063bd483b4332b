// SPDX-License-Identifier: GPL-2.0-or-later
// Timing of the database over N records: reading every record, and whole searches by name
// and by catalog number as a command runs them (rewind, then every match until none is left).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/catalogue.h"
#include "satdb/sat_database.h"

namespace {

constexpr std::uint64_t kSeed = 20180120;

std::size_t Count(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

const bench::Catalogue& CatalogueOf(std::size_t count) {
  static std::map<std::size_t, bench::Catalogue> made;
  auto found = made.find(count);
  if (found == made.end()) found = made.emplace(count, bench::MakeCatalogue(count, kSeed)).first;
  return found->second;
}

satdb::SatDatabase DatabaseOf(const bench::Catalogue& catalogue) {
  satdb::SatDatabase database;
  satdb::HoldDatabase(database, bench::DatabaseBytes(catalogue.records));
  return database;
}

// A satellite from the middle of the file, so that a scan would read half of it.
const satdb::SatRecord& MiddleRecord(const bench::Catalogue& catalogue) {
  return catalogue.records[catalogue.records.size() / 2];
}

using Find = void (*)(satdb::SatDatabase&, std::string, satdb::SatRecord&);

int WholeSearch(satdb::SatDatabase& database, Find find, const std::string& text) {
  satdb::SatRecord record;
  int found = 0;
  satdb::RewindDatabase(database);
  for (;;) {
    find(database, text, record);
    if (record.name.empty()) return found;
    ++found;
  }
}

std::string CatalogText(const satdb::SatRecord& record) {
  return std::to_string(record.catalogNumber);
}

std::string AbsentCatalogText(const bench::Catalogue& catalogue) {
  return std::to_string(catalogue.absentNumbers.front());
}

// The first search of a run, on a database just read: what it costs over N records.
void FirstSearch(benchmark::State& state, Find find, const std::string& text) {
  const bench::Catalogue& catalogue = CatalogueOf(Count(state));
  for (auto _ : state) {
    state.PauseTiming();
    satdb::SatDatabase database = DatabaseOf(catalogue);
    state.ResumeTiming();
    benchmark::DoNotOptimize(WholeSearch(database, find, text));
    state.PauseTiming();
    database = satdb::SatDatabase{};
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// Every later search of the same run.
void LaterSearch(benchmark::State& state, Find find, const std::string& text) {
  const bench::Catalogue& catalogue = CatalogueOf(Count(state));
  satdb::SatDatabase database = DatabaseOf(catalogue);
  WholeSearch(database, find, text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(WholeSearch(database, find, text));
  }
  state.SetComplexityN(state.range(0));
}

void BM_ReadAllRecords(benchmark::State& state) {
  satdb::SatDatabase database = DatabaseOf(CatalogueOf(Count(state)));
  satdb::SatRecord record;
  for (auto _ : state) {
    satdb::RewindDatabase(database);
    while (!satdb::DatabaseAtEnd(database)) satdb::ReadSatRecord(database, record);
    benchmark::DoNotOptimize(record.name.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_FirstNameSearch(benchmark::State& state) {
  FirstSearch(state, satdb::FindByName, MiddleRecord(CatalogueOf(Count(state))).name);
}

void BM_NameSearch(benchmark::State& state) {
  LaterSearch(state, satdb::FindByName, MiddleRecord(CatalogueOf(Count(state))).name);
}

void BM_NameSearchNotFound(benchmark::State& state) {
  LaterSearch(state, satdb::FindByName, "NO SUCH SAT");
}

void BM_FirstCatalogSearch(benchmark::State& state) {
  FirstSearch(state, satdb::FindByCatalog, CatalogText(MiddleRecord(CatalogueOf(Count(state)))));
}

void BM_CatalogSearch(benchmark::State& state) {
  LaterSearch(state, satdb::FindByCatalog, CatalogText(MiddleRecord(CatalogueOf(Count(state)))));
}

void BM_CatalogSearchNotFound(benchmark::State& state) {
  LaterSearch(state, satdb::FindByCatalog, AbsentCatalogText(CatalogueOf(Count(state))));
}

// 150 records is a real SATEL.DAT, 100,000 the whole public catalogue and then some.
#define OVER_RECORDS(name) \
  BENCHMARK(name)->ArgName("records")->Arg(150)->Arg(1000)->Arg(10000)->Arg(100000)

OVER_RECORDS(BM_ReadAllRecords)->Complexity(benchmark::oN);
OVER_RECORDS(BM_FirstNameSearch)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
OVER_RECORDS(BM_NameSearch)->Complexity();
OVER_RECORDS(BM_NameSearchNotFound)->Complexity();
OVER_RECORDS(BM_FirstCatalogSearch)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
OVER_RECORDS(BM_CatalogSearch)->Complexity();
OVER_RECORDS(BM_CatalogSearchNotFound)->Complexity();

}  // namespace
