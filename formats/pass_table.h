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
// start), "No passes above N degrees in the next D days." or "Always in view above N
// degrees: azimuth A, elevation E." (where the satellite stands at the start). The report's
// status is not looked at: a failed search has no table.
std::vector<std::string> PassTableLines(const PassCaption& caption,
                                        const orbit::PassReport& report);

struct TimetableCaption {
  std::string locator;  // upper case
  double startJulian = 0;
  std::int32_t hours = 0;
  std::int32_t minElevation = 0;
};

// What a timetable shows besides its rows.
struct TimetableNotes {
  std::size_t more = 0;                   // passes left out after the rows shown
  std::vector<std::string> alwaysInView;  // names of the satellites always in view
  std::size_t leftOut = 0;                // satellites whose elements could not be used
  std::size_t notPredicted = 0;           // satellites past the message's work budget
  std::size_t tooCostly = 0;              // satellites whose search needed more than its share
};

// The caption, the heading and one row per pass (the satellite's name, names[satellite],
// first; no highest time nor its azimuth), the footnote of the pass in progress, then a line
// for each note that is not empty; "No passes above N degrees in the next H hours." without
// rows.
std::vector<std::string> TimetableLines(const TimetableCaption& caption,
                                        const std::vector<std::string>& names,
                                        const std::vector<orbit::TimetablePass>& rows,
                                        const TimetableNotes& notes);

// "YYYY-MM-DD" of a Julian date's day (UTC).
std::string DateOfJulian(double julian);

}  // namespace formats
