// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction: a caption, a heading and one row per pass, or one line
// that says why there are none; and the timetable of many satellites' passes.
//
//   ISS (ZARYA) over JO62QM above 0 degrees, from 2018-01-21 00:00 UTC:
//   Date   AOS        Az          LOS  Az      Highest  Az   El  Range     Dur Vis
//   01-21  00:42:18  280     00:52:53 118     00:47:36 199 48.8    540    0:11
//   01-21  17:03:00* 254     17:08:41 110     17:03:00 254 31.2    806    0:06 yes
//   * in view at the start: its AOS is the start time.
//
// Dates are month and day, times UTC rounded to the second; LOS and the highest point carry
// their date ("01-24 04:09", the seconds cut) when it is not the AOS's. Azimuths are in whole
// degrees from north through east, the highest elevation in degrees with one decimal, the
// range at the highest point in whole km, the duration H:MM or D+HH:MM. "yes" under Vis:
// the pass's visible mark (orbit/pass_finder.h: sunlit and nearer than 5,000 km at some moment
// while the Sun is at least 6 degrees below the horizon). A pass still in view 30 days after
// the start shows "--:--:--", "---" and "-:--" for its LOS, azimuth and duration. Every line
// is within 79 columns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orbit/pass_finder.h"

namespace formats {

struct PassCaption {
  std::string name;     // the satellite's name as the database holds it
  std::string locator;  // upper case
  double startJulian = 0;
  std::int32_t days = 0;
  std::int32_t minElevation = 0;
};

// The caption and then the table (with the footnote when a pass was in progress at the
// start) and the line of the next pass and the best, "No passes above N degrees in the next
// D days." or "Always in view above N degrees: azimuth A, elevation E." (where the satellite
// stands at the start). The report's status is not looked at: a failed search has no table.
//
//   Next: 01-21 19:03, 8.0 degrees. Best: 01-21 22:13, 73.5 degrees, azimuth 173.
//
// The next pass is the first that rises after the start, the best the highest of them all
// (the one in progress too); each by the date and time of its AOS (the seconds cut), its
// highest elevation and, for the best, the azimuth of its highest point. "Next and best: "
// when they are the same pass, "Best: " alone when no pass rises after the start.
std::vector<std::string> PassTableLines(const PassCaption& caption,
                                        const orbit::PassReport& report);

struct TimetableCaption {
  std::string locator;  // upper case
  double startJulian = 0;
  std::int32_t hours = 0;
  std::int32_t minElevation = 0;
};

// Satellites named on one line after the timetable rather than given rows.
struct NamedSatellites {
  std::vector<std::string> names;  // in the order found, as many as the caller keeps
  std::size_t more = 0;            // further satellites of the kind, counted only
};

// What a timetable shows besides its rows.
struct TimetableNotes {
  std::size_t most = 0;           // the rows the table shows at most
  std::size_t later = 0;          // rising passes left out after the rows shown
  NamedSatellites inViewAtStart;  // already up at the start: that pass is not a row
  NamedSatellites highOrbits;     // high orbits, up for hours: none of their passes is a row
  NamedSatellites alwaysInView;   // never set within 30 days
  std::size_t predicted = 0;      // satellites whose passes were looked for
  std::size_t leftOut = 0;        // satellites whose elements could not be used
  std::size_t notPredicted = 0;   // satellites past the message's work budget
  std::size_t tooCostly = 0;      // satellites whose search needed more than its share
};

// The caption, the heading and one row per pass (the satellite's name, names[satellite],
// first; no highest time nor its azimuth), then a line for each note that is not empty: the
// passes after the rows, each kind of satellite named ("Not listed, in view at the start:
// A, B." wrapped within 79 columns, "and N more." at the end of those only counted), and the
// satellites not predicted and why. Without rows, "No passes above N degrees in the next H
// hours." ("No other passes" when satellites are named), but when no satellite could be
// predicted at all: then the notes alone say why.
std::vector<std::string> TimetableLines(const TimetableCaption& caption,
                                        const std::vector<std::string>& names,
                                        const std::vector<orbit::TimetablePass>& rows,
                                        const TimetableNotes& notes);

// "YYYY-MM-DD" of a Julian date's day (UTC).
std::string DateOfJulian(double julian);

}  // namespace formats
