// SPDX-License-Identifier: GPL-2.0-or-later
// Timing of the database over N records: making it from the file's bytes, reading every
// record, and whole searches by name and by catalog number as a command runs them.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

satdb::Database DatabaseOf(const bench::Catalogue& catalogue) {
  return satdb::DatabaseOfBytes(bench::DatabaseBytes(catalogue.records));
}

// A satellite from the middle of the file, so that a scan would read half of it.
const satdb::SatRecord& MiddleRecord(const bench::Catalogue& catalogue) {
  return catalogue.records[catalogue.records.size() / 2];
}

using Find = std::vector<std::size_t> (*)(const satdb::Database&, std::string_view);

// A search as a command runs it: every match, each record decoded.
int WholeSearch(const satdb::Database& database, Find find, const std::string& text) {
  int found = 0;
  for (std::size_t index : find(database, text)) {
    benchmark::DoNotOptimize(satdb::RecordAt(database, index));
    ++found;
  }
  return found;
}

std::string CatalogText(const satdb::SatRecord& record) {
  return std::to_string(record.catalogNumber);
}

std::string AbsentCatalogText(const bench::Catalogue& catalogue) {
  return std::to_string(catalogue.absentNumbers.front());
}

// The database of N records made from the file's bytes: its layout, its end and both indexes.
void BM_LoadDatabase(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = bench::DatabaseBytes(CatalogueOf(Count(state)).records);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::uint8_t> copy = bytes;
    state.ResumeTiming();
    satdb::Database database = satdb::DatabaseOfBytes(std::move(copy));
    benchmark::DoNotOptimize(satdb::SearchableCount(database));
    state.PauseTiming();
    database = satdb::Database{};
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

// Every search of a run, on the database as loaded.
void Search(benchmark::State& state, Find find, const std::string& text) {
  const satdb::Database database = DatabaseOf(CatalogueOf(Count(state)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(WholeSearch(database, find, text));
  }
  state.SetComplexityN(state.range(0));
}

void BM_ReadAllRecords(benchmark::State& state) {
  const satdb::Database database = DatabaseOf(CatalogueOf(Count(state)));
  for (auto _ : state) {
    for (std::size_t i = 0; i < satdb::RecordCount(database); ++i) {
      benchmark::DoNotOptimize(satdb::RecordAt(database, i));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

void BM_NameSearch(benchmark::State& state) {
  Search(state, satdb::FindByName, MiddleRecord(CatalogueOf(Count(state))).name);
}

void BM_NameSearchNotFound(benchmark::State& state) {
  Search(state, satdb::FindByName, "NO SUCH SAT");
}

void BM_CatalogSearch(benchmark::State& state) {
  Search(state, satdb::FindByCatalog, CatalogText(MiddleRecord(CatalogueOf(Count(state)))));
}

void BM_CatalogSearchNotFound(benchmark::State& state) {
  Search(state, satdb::FindByCatalog, AbsentCatalogText(CatalogueOf(Count(state))));
}

// 150 records is a real SATEL.DAT, 100,000 the whole public catalogue and then some.
#define OVER_RECORDS(name) \
  BENCHMARK(name)->ArgName("records")->Arg(150)->Arg(1000)->Arg(10000)->Arg(100000)

OVER_RECORDS(BM_LoadDatabase)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);
OVER_RECORDS(BM_ReadAllRecords)->Complexity(benchmark::oN);
OVER_RECORDS(BM_NameSearch)->Complexity();
OVER_RECORDS(BM_NameSearchNotFound)->Complexity();
OVER_RECORDS(BM_CatalogSearch)->Complexity();
OVER_RECORDS(BM_CatalogSearchNotFound)->Complexity();

}  // namespace
