// SPDX-License-Identifier: GPL-2.0-or-later
// SAT-7: the record of the worked examples of the AMSAT report and the NASA two-line sets.
#pragma once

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

}  // namespace testing_support
