// SPDX-License-Identifier: GPL-2.0-or-later
// The records of a new database: element sets merged with an old database, newest epoch first.
#include "tools/satdat/database_merge.h"

#include <algorithm>
#include <unordered_map>

#include "satdb/epoch_calendar.h"

namespace satdat {
namespace {

// A record in the merge, with what the merge compares.
struct Candidate {
  // What the merge gives out in the end; the other fields serve only to compare, sort and count.
  satdb::StoredRecord bytes;
  std::int32_t catalogNumber = 0;
  std::uint16_t year = 0;  // the full year
  double day = 0;
  std::string name;
};

Candidate OfStored(const satdb::StoredRecord& bytes) {
  satdb::SatRecord record = satdb::DecodeSatRecord(bytes);
  // The year is made full so that 99 (1999) compares as older than 00 (2000). The name comes from
  // the stored bytes because decoding changes its case.
  return {bytes, record.catalogNumber, satdb::RealEpochYear(record.epochYear), record.epochDay,
          StoredName(bytes)};
}

Candidate OfSet(const KepsSet& set) {
  satdb::StoredRecord bytes = StoreSet(set);
  // Year and day come from the set, not from the stored bytes, where StoreSet has cut the year to
  // two digits.
  return {bytes, set.record.catalogNumber, set.record.epochYear, set.record.epochDay,
          StoredName(bytes)};
}

// Here later means offered later, not newer. Equal epochs give true, which is how the later one
// wins a tie.
bool NotOlder(const Candidate& later, const Candidate& earlier) {
  if (later.year != earlier.year) return later.year > earlier.year;
  return later.day >= earlier.day;
}

// Keeps one candidate for each catalog number, with byNumber holding its index in kept. The
// indexes hold only while kept grows at its end or is replaced in place, so no Offer may follow
// DropOlder or the sort.
void Offer(std::vector<Candidate>& kept, std::unordered_map<std::int32_t, std::size_t>& byNumber,
           Candidate candidate) {
  auto found = byNumber.find(candidate.catalogNumber);
  if (found == byNumber.end()) {
    byNumber.emplace(candidate.catalogNumber, kept.size());
    kept.push_back(std::move(candidate));
  } else if (NotOlder(candidate, kept[found->second])) {
    kept[found->second] = std::move(candidate);
  }
}

// The epoch as days on one scale across years.
double EpochDays(const Candidate& c) { return satdb::DayNumber(0, 1, c.year) + c.day; }

// Leaves out every candidate more than maxAgeDays older than the newest; how many it left out.
std::size_t DropOlder(std::vector<Candidate>& kept, double maxAgeDays) {
  double newest = 0;
  for (const Candidate& c : kept) newest = std::max(newest, EpochDays(c));
  std::size_t before = kept.size();
  // The test is strict: with maxAgeDays 30 and the newest epoch at day 100, day 70 stays and day
  // 69.9 goes. The newest has age 0 and therefore stays.
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const Candidate& c) { return newest - EpochDays(c) > maxAgeDays; }),
             kept.end());
  return before - kept.size();
}

bool SortsBefore(const Candidate& a, const Candidate& b) {
  // std::string compares bytes, so capitals sort before small letters: "Z" comes before "a".
  if (a.name != b.name) return a.name < b.name;
  return a.catalogNumber < b.catalogNumber;
}

}  // namespace

satdb::StoredRecord StoreSet(const KepsSet& set) {
  satdb::SatRecord record = set.record;
  // Changes the copy only: 2018 becomes 18. The century is lost here and is worked out again from
  // the two digits on reading.
  record.epochYear = static_cast<std::uint16_t>(record.epochYear % 100);
  return satdb::EncodeSatRecord(record);
}

std::string StoredName(const satdb::StoredRecord& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()),
                     satdb::StoredNameLength(bytes.data()));
}

std::vector<satdb::StoredRecord> MergeRecords(const std::vector<satdb::StoredRecord>& old,
                                              const std::vector<KepsSet>& sets, double maxAgeDays,
                                              MergeSummary* summary) {
  std::vector<Candidate> kept;
  std::unordered_map<std::int32_t, std::size_t> byNumber;
  // Old records are offered first, so a set with the same epoch as an old record replaces it.
  for (const satdb::StoredRecord& bytes : old) Offer(kept, byNumber, OfStored(bytes));
  std::unordered_map<std::int32_t, satdb::StoredRecord> oldByNumber;
  // Taken after the old records were reduced to one a number and before any set is offered, so the
  // counts below compare with the old record that won.
  for (const Candidate& candidate : kept)
    oldByNumber.emplace(candidate.catalogNumber, candidate.bytes);
  for (const KepsSet& set : sets) Offer(kept, byNumber, OfSet(set));
  MergeSummary counts;
  // Done before counting, so a dropped record counts as dropped and as nothing else.
  if (maxAgeDays >= 0) counts.dropped = DropOlder(kept, maxAgeDays);
  for (const Candidate& candidate : kept) {
    auto found = oldByNumber.find(candidate.catalogNumber);
    if (found == oldByNumber.end()) {
      ++counts.added;
    } else if (found->second == candidate.bytes) {
      // The bytes decide, not the origin: a set that replaced an old record with identical bytes
      // counts here as well.
      ++counts.unchanged;
    } else {
      ++counts.updated;
    }
  }
  if (summary != nullptr) *summary = counts;
  std::stable_sort(kept.begin(), kept.end(), SortsBefore);
  std::vector<satdb::StoredRecord> records;
  records.reserve(kept.size());
  for (const Candidate& candidate : kept) records.push_back(candidate.bytes);
  return records;
}

}  // namespace satdat
