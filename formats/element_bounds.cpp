// SPDX-License-Identifier: GPL-2.0-or-later
// The bounds of a physically sound element set, the same for every form it is read from.
#include "formats/element_bounds.h"

#include <array>
#include <charconv>

#include "satdb/epoch_calendar.h"

namespace formats {
namespace {

using satdb::SatRecord;

// An element, its bounds and whether each bound itself is taken.
struct ElementBound {
  const char* what;
  double SatRecord::*field;
  double low;
  double high;
  bool highTaken;
  const char* bounds;  // as the fault names them
};

constexpr std::array<ElementBound, 7> kBounds = {{
    {"inclination", &SatRecord::inclination, 0, 180, true, "from 0 to 180"},
    {"right ascension of the node", &SatRecord::raan, 0, 360, false, "from 0 to below 360"},
    {"argument of perigee", &SatRecord::argPerigee, 0, 360, false, "from 0 to below 360"},
    {"mean anomaly", &SatRecord::meanAnomaly, 0, 360, false, "from 0 to below 360"},
    {"eccentricity", &SatRecord::eccentricity, 0, 1, false, "from 0 to below 1"},
    {"mean motion", &SatRecord::meanMotion, kSlowestMeanMotion, kSkimmingMeanMotion, true,
     "from 0.05 to 17.04 rev/day (a circular orbit at the Earth's surface)"},
    {"decay rate", &SatRecord::decayRate, -1, 1, false,
     "above -1 and below 1 (what the two-line form holds)"},
}};

bool Within(const ElementBound& bound, double value) {
  // NaN fails both comparisons and so every bound.
  if (!(value >= bound.low)) return false;
  return bound.highTaken ? value <= bound.high : value < bound.high;
}

// A value as the fault shows it: the shortest text that reads back as the same double.
std::string Shown(double value) {
  char text[32];
  std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  return std::string(text, end.ptr);
}

}  // namespace

std::string UnsoundElement(const SatRecord& record) {
  const double yearEnd =
      satdb::DayNumber(31, 12, record.epochYear) - satdb::DayNumber(0, 1, record.epochYear) + 1.0;
  if (!(record.epochDay >= 1.0 && record.epochDay < yearEnd)) {
    return "the epoch day " + Shown(record.epochDay) + " is not within its year";
  }
  for (const ElementBound& bound : kBounds) {
    double value = record.*bound.field;
    if (!Within(bound, value)) {
      return "the " + std::string(bound.what) + " " + Shown(value) + " is not " + bound.bounds;
    }
  }
  return {};
}

std::string UnsoundBstar(double bstar) {
  if (bstar > -kLargestBstar && bstar < kLargestBstar) return {};
  return "BSTAR " + Shown(bstar) +
         " is not above -1e9 and below 1e9 (what the two-line form holds)";
}

}  // namespace formats
