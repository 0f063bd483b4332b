// SPDX-License-Identifier: GPL-2.0-or-later
// The records of a new database: element sets merged with an old database, newest epoch first.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/keps_set.h"
#include "satdb/sat_record.h"

namespace satdat {

// The record as imported sets are stored: the name's first 17 bytes in their case and NULs
// after them, the epoch year as two digits (18 for 2018), reserved bytes zero.
satdb::StoredRecord StoreSet(const formats::KepsSet& set);

// The stored name up to its last byte above 32, in its stored case: the sort key.
std::string StoredName(const satdb::StoredRecord& bytes);

// The records of the new database. One record per catalog number: of those with the same
// number, the one with the newest epoch (two-digit years 57 to 99 in the 1900s, 00 to 56 in
// the 2000s), the later one in order on a tie, where old come before sets and both keep their
// order. Old records go in byte for byte. Sorted by StoredName in byte order, then by catalog
// number. Old records without a name must be left out by the caller.
//
// With maxAgeDays not negative, every record whose epoch lies more than maxAgeDays days before
// the newest epoch of the records kept is dropped, old and new alike: the age is measured
// from the elements themselves, not from the clock, so that a run on old files gives the same
// records. summary, when given, counts what became of the records.
struct MergeSummary {
  std::size_t added = 0;      // records of catalog numbers that old did not hold
  std::size_t updated = 0;    // old records replaced by a newer set
  std::size_t unchanged = 0;  // old records kept byte for byte
  std::size_t dropped = 0;    // records left out for their age
};

constexpr double kKeepEveryAge = -1;

// The newest record of each catalog number offered so far, in the order each number was first
// offered: 138 bytes a satellite and its index, however many sets were offered.
struct NewestRecords {
  std::vector<satdb::StoredRecord> records;
  std::unordered_map<std::int32_t, std::size_t> byNumber;
};

// Keeps record when kept holds no record of its catalog number or an older one (by the epoch
// rule of MergeRecords); the later one wins a tie.
void OfferRecord(NewestRecords& kept, const satdb::StoredRecord& record);

// MergeRecords of the records sets kept, in their order.
std::vector<satdb::StoredRecord> MergeNewest(const std::vector<satdb::StoredRecord>& old,
                                             NewestRecords sets, double maxAgeDays,
                                             MergeSummary* summary);

std::vector<satdb::StoredRecord> MergeRecords(const std::vector<satdb::StoredRecord>& old,
                                              const std::vector<formats::KepsSet>& sets,
                                              double maxAgeDays = kKeepEveryAge,
                                              MergeSummary* summary = nullptr);

}  // namespace satdat
