// SPDX-License-Identifier: GPL-2.0-or-later
// The mean elements of a satellite database record, as the orbit model takes them.
#include "orbit/record_elements.h"

#include "satdb/epoch_calendar.h"

namespace orbit {

namespace {

// Julian date of a day of the year with its fraction (1.0 is 1 January 00:00 UTC). A day
// number names the day at noon; the day begins half a day earlier.
double JulianOfYearDay(std::uint16_t year, double day) {
  return static_cast<double>(satdb::DayNumber(1, 1, year)) - 0.5 + (day - 1.0);
}

}  // namespace

MeanElements ElementsOfRecord(const satdb::SatRecord& record) {
  MeanElements elements;
  elements.epochJulian = JulianOfYearDay(satdb::RealEpochYear(record.epochYear), record.epochDay);
  elements.meanMotion = record.meanMotion;
  elements.eccentricity = record.eccentricity;
  elements.inclination = record.inclination;
  elements.raan = record.raan;
  elements.argPerigee = record.argPerigee;
  elements.meanAnomaly = record.meanAnomaly;
  elements.bstar = 0.0;
  return elements;
}

}  // namespace orbit
