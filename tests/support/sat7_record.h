// SPDX-License-Identifier: GPL-2.0-or-later
// The records the tests share: SAT-7, the record of the worked examples of the AMSAT report and
// the NASA two-line sets; JPSS-1 as its real two-line set of January 2018 gives it; and every
// element of a record read compared with the one expected.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "satdb/sat_record.h"

namespace testing_support {

inline satdb::SatRecord Sat7Record() {
  satdb::SatRecord record;
  record.name = "SAT-7";
  record.catalogNumber = 14129;
  record.epochYear = 1994;
  record.epochDay = 123.45678901;
  record.elementSet = 512;
  record.inclination = 98.7654;
  record.raan = 210.1234;
  record.eccentricity = 0.0012345;
  record.argPerigee = 45.6789;
  record.meanAnomaly = 314.1593;
  record.meanMotion = 14.29876543;
  record.decayRate = 0.00000123;
  record.epochRev = 23456;
  return record;
}

// 1 43013U 17073A   18020.90595486 -.00000036  00000-0  37063-5 0  9990
// 2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015
inline satdb::SatRecord Jpss1Record() {
  satdb::SatRecord record;
  record.name = "JPSS-1";
  record.catalogNumber = 43013;
  record.epochYear = 2018;
  record.epochDay = 20.90595486;
  record.elementSet = 999;
  record.inclination = 98.7126;
  record.raan = 321.4710;
  record.eccentricity = 0.0000893;
  record.argPerigee = 65.9680;
  record.meanAnomaly = 294.1589;
  record.meanMotion = 14.19549727;
  record.decayRate = -0.00000036;
  record.epochRev = 901;
  return record;
}

// Every field of read but the name equal to want's, the epoch's year as year.
inline void ExpectSameElements(const satdb::SatRecord& read, const satdb::SatRecord& want,
                               std::uint16_t year, const std::string& what) {
  EXPECT_EQ(read.catalogNumber, want.catalogNumber) << what;
  EXPECT_EQ(read.epochYear, year) << what;
  EXPECT_EQ(read.epochDay, want.epochDay) << what;
  EXPECT_EQ(read.elementSet, want.elementSet) << what;
  EXPECT_EQ(read.inclination, want.inclination) << what;
  EXPECT_EQ(read.raan, want.raan) << what;
  EXPECT_EQ(read.eccentricity, want.eccentricity) << what;
  EXPECT_EQ(read.argPerigee, want.argPerigee) << what;
  EXPECT_EQ(read.meanAnomaly, want.meanAnomaly) << what;
  EXPECT_EQ(read.meanMotion, want.meanMotion) << what;
  EXPECT_EQ(read.decayRate, want.decayRate) << what;
  EXPECT_EQ(read.epochRev, want.epochRev) << what;
}

}  // namespace testing_support
