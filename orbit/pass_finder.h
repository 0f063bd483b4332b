// SPDX-License-Identifier: GPL-2.0-or-later
// The passes of a satellite over an observer: AOS as it rises through a least elevation
// (geometric, no refraction), the highest point, and LOS as it sinks below it again.
//
// The elevation is sampled in steps that it cannot cross the least elevation within (from
// the range and the relative speed), at least 1 and at most 20 minutes. Crossings are
// found to 0.1 s by Newton steps on the elevation and its rate, kept within their bracket;
// the highest point to 0.1 s as the zero of the rate (regula falsi); and a peak between two
// samples below the least elevation is looked for when the elevation rises at the first and
// falls at the second and the step was longer than the elevation needs to reach the least.
//
// The highest point is the highest of the whole pass: every peak among the samples is
// refined and the highest kept, so that of a high orbit's two near-equal peaks hours apart
// the higher one is shown.
//
// A pass is visible to the eye when at some moment of it the satellite is sunlit, nearer than
// kEyeRangeKm to the observer, while the Sun stands at least 6 degrees below the observer's
// horizon (civil twilight's end); orbit/sun gives the Sun and the shadow. The pass is looked
// at every 20 s where the Sun is that low and the satellite that near; the times when either
// cannot be are stepped over by the Sun's greatest rate in elevation and the greatest speed
// at which a satellite can come nearer, so a mark can differ from the truth only for a spell
// under 20 s.
//
// A search takes at most the looks its window allows: each position of the satellite and
// each place of the Sun is one look (two for a deep-space orbit, whose positions take about
// twice as long), counted before it is taken, so that its cost is bounded whatever the orbit;
// a search that would need more stops there and finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "orbit/earth_frame.h"
#include "orbit/sgp4.h"

namespace orbit {

struct PassPoint {
  double julian = 0;  // UTC
  double azimuth = 0;
  double elevation = 0;
  double rangeKm = 0;  // from the observer
};

struct Pass {
  PassPoint aos;
  PassPoint highest;
  PassPoint los;
  bool losFound = true;     // false: still above the least elevation 30 days after the start
  bool inProgress = false;  // in view at the start: aos is the start, not a rise
  bool visible = false;     // sunlit and near at some moment while the observer is in darkness
};

// Farther than this, no satellite is marked visible. The low orbits that the eye sees stay
// nearer while above the horizon (the ISS within 2,300 km, an orbit 1,700 km high within
// 5,000 km); high orbits, 20,000 km and more away, are out of its reach.
constexpr double kEyeRangeKm = 5000.0;

// Passes are predicted only from a start within this many days of the elements' epoch,
// before or after it: further off, elements without their drag term no longer tell where a
// low satellite is. Every pass request and its refusal lines go by this one figure.
constexpr int kMostDaysFromEpoch = 30;

// True when start (UTC) lies within kMostDaysFromEpoch days of epoch, either side.
bool WithinReachOfEpoch(double epochJulian, double startJulian);

struct PassWindow {
  double startJulian = 0;  // UTC
  double days = 0;
  double minElevation = 0;                                                 // degrees
  std::uint64_t looksAllowed = std::numeric_limits<std::uint64_t>::max();  // see above
};

// What one look at the orbit counts: a deep-space orbit's positions take about twice as long.
constexpr std::uint64_t kDeepSpaceLook = 2;
inline std::uint64_t LookCost(const Sgp4Orbit& orbit) {
  return orbit.method == 'd' ? kDeepSpaceLook : 1;
}

struct PassReport {
  OrbitStatus status = OrbitStatus::ok;  // not ok: the orbit failed somewhere, nothing else holds
  bool outOfLooks = false;  // the window's looks ran out before the search ended: nothing holds
  std::uint64_t looks = 0;  // the looks taken, at most the window's
  // In view at the start and still above the least elevation 30 days later: no pass is
  // listed. A satellite that is up for the whole window but sets before then has its pass.
  bool alwaysAbove = false;
  PassPoint atStart;         // where the satellite stands at the start
  std::vector<Pass> passes;  // the pass in progress, then every pass whose AOS lies in the window
};

// The passes whose AOS lies from the start to days later, after the pass in progress at the
// start when there is one (its highest point is the highest from the start on). Each pass is
// whole: its LOS may lie after the window.
PassReport FindPasses(Sgp4Orbit& orbit, const Observer& observer, const PassWindow& window);

// One row of a timetable: a pass and the satellite it belongs to (an index of the caller's).
struct TimetablePass {
  std::size_t satellite = 0;
  Pass pass;
};

// The earliest passes of several satellites in order of AOS, kept as they are added: at most
// `most` rows, so that its memory is that of the rows shown however many passes are found.
struct Timetable {
  std::size_t most = 0;
  std::vector<TimetablePass> rows;  // by AOS; at the same AOS in the order they were added
  std::size_t later = 0;            // the passes added that are not (or no longer) rows
};

// Adds one pass of satellite: a row when it is among the earliest `most`, the latest row
// then dropped and counted in `later`; otherwise counted there.
void AddToTimetable(Timetable& table, std::size_t satellite, const Pass& pass);

}  // namespace orbit
