// SPDX-License-Identifier: GPL-2.0-or-later
// The mean elements of a satellite database record, as the orbit model takes them.
#pragma once

#include "orbit/sgp4.h"
#include "satdb/sat_record.h"

namespace orbit {

// The record's elements with B* = 0, since the database holds no drag term; the epoch lies in
// the real year of the record's epoch year (satdb::RealEpochYear: stored 18 is 2018).
MeanElements ElementsOfRecord(const satdb::SatRecord& record);

}  // namespace orbit
