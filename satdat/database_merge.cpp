// SPDX-License-Identifier: GPL-2.0-or-later
// The records of a new database: element sets merged with an old database, newest epoch first.
#include "satdat/database_merge.h"

#include <algorithm>
#include <unordered_map>

#include "satdb/epoch_calendar.h"

namespace satdat {
namespace {

// The epoch of a stored record as days on one scale across years (two-digit years 57 to 99
// in the 1900s, 00 to 56 in the 2000s).
double EpochDays(const satdb::StoredRecord& bytes) {
  satdb::SatRecord record = satdb::DecodeSatRecord(bytes);
  return satdb::DayNumber(0, 1, satdb::RealEpochYear(record.epochYear)) + record.epochDay;
}

// Leaves out every record more than maxAgeDays older than the newest; how many it left out.
std::size_t DropOlder(std::vector<satdb::StoredRecord>& kept, double maxAgeDays) {
  std::vector<double> days;
  days.reserve(kept.size());
  double newest = 0;
  for (const satdb::StoredRecord& r : kept) {
    days.push_back(EpochDays(r));
    newest = std::max(newest, days.back());
  }
  std::size_t to = 0;
  for (std::size_t k = 0; k < kept.size(); ++k) {
    if (newest - days[k] <= maxAgeDays) kept[to++] = kept[k];
  }
  std::size_t dropped = kept.size() - to;
  kept.resize(to);
  return dropped;
}

std::string_view NameOf(const satdb::StoredRecord& r) {
  return {reinterpret_cast<const char*>(r.data()), satdb::StoredNameLength(r.data())};
}

bool SortsBefore(const satdb::StoredRecord& a, const satdb::StoredRecord& b) {
  std::string_view nameA = NameOf(a), nameB = NameOf(b);
  if (nameA != nameB) return nameA < nameB;
  return satdb::StoredCatalogNumber(a.data()) < satdb::StoredCatalogNumber(b.data());
}

}  // namespace

satdb::StoredRecord StoreSet(const formats::KepsSet& set) {
  satdb::SatRecord record = set.record;
  record.epochYear = static_cast<std::uint16_t>(record.epochYear % 100);
  return satdb::EncodeSatRecord(record);
}

std::string StoredName(const satdb::StoredRecord& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()),
                     satdb::StoredNameLength(bytes.data()));
}

void OfferRecord(NewestRecords& kept, const satdb::StoredRecord& record) {
  std::int32_t number = satdb::StoredCatalogNumber(record.data());
  auto found = kept.byNumber.find(number);
  if (found == kept.byNumber.end()) {
    kept.byNumber.emplace(number, kept.records.size());
    kept.records.push_back(record);
  } else if (EpochDays(record) >= EpochDays(kept.records[found->second])) {
    kept.records[found->second] = record;
  }
}

std::vector<satdb::StoredRecord> MergeNewest(const std::vector<satdb::StoredRecord>& old,
                                             NewestRecords sets, double maxAgeDays,
                                             MergeSummary* summary) {
  // The old record of each catalog number that old alone would keep: the newest, the later
  // one on a tie.
  std::unordered_map<std::int32_t, std::size_t> oldByNumber;
  for (std::size_t k = 0; k < old.size(); ++k) {
    auto [kept, fresh] = oldByNumber.emplace(satdb::StoredCatalogNumber(old[k].data()), k);
    if (!fresh && EpochDays(old[k]) >= EpochDays(old[kept->second])) kept->second = k;
  }
  // Old records come before the sets, so that a set of the same epoch replaces them; they are
  // merged into the sets' own records, which are the most of a large import.
  for (std::size_t k = 0; k < old.size(); ++k) {
    std::int32_t number = satdb::StoredCatalogNumber(old[k].data());
    if (oldByNumber[number] != k) continue;
    auto found = sets.byNumber.find(number);
    if (found == sets.byNumber.end()) {
      sets.records.push_back(old[k]);
    } else if (EpochDays(old[k]) > EpochDays(sets.records[found->second])) {
      sets.records[found->second] = old[k];
    }
  }
  sets.byNumber = {};
  std::vector<satdb::StoredRecord> records = std::move(sets.records);
  MergeSummary counts;
  if (maxAgeDays >= 0) counts.dropped = DropOlder(records, maxAgeDays);
  for (const satdb::StoredRecord& record : records) {
    auto found = oldByNumber.find(satdb::StoredCatalogNumber(record.data()));
    if (found == oldByNumber.end()) {
      ++counts.added;
    } else if (old[found->second] == record) {
      ++counts.unchanged;
    } else {
      ++counts.updated;
    }
  }
  if (summary != nullptr) *summary = counts;
  // Catalog numbers are unique by now, so the order is total and needs no stable sort (and
  // no buffer as large as the records).
  std::sort(records.begin(), records.end(), SortsBefore);
  return records;
}

std::vector<satdb::StoredRecord> MergeRecords(const std::vector<satdb::StoredRecord>& old,
                                              const std::vector<formats::KepsSet>& sets,
                                              double maxAgeDays, MergeSummary* summary) {
  NewestRecords newest;
  for (const formats::KepsSet& set : sets) OfferRecord(newest, StoreSet(set));
  return MergeNewest(old, std::move(newest), maxAgeDays, summary);
}

}  // namespace satdat
