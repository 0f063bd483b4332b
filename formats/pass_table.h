// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a pass prediction: a caption, a heading and one row per pass, or one line
// that says why there are none.
//
//   Passes of ISS (ZARYA) over JO62QM from 2018-01-21 00:00 UTC:
//   Date        AOS       Az  LOS       Az  Highest   Az    El
//   2018-01-21  00:42:18 280  00:52:53 118  00:47:36 199  48.8
//
// Times are UTC, rounded to the second; azimuths in whole degrees from north through east;
// the highest elevation in degrees with one decimal. A pass still in view 30 days after the
// start shows "--:--:--" and "---" for its LOS.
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

// The caption and then the table, "No passes above N degrees in the next D days." or
// "Always in view above N degrees: azimuth A, elevation E." (where the satellite stands at
// the start). The report's status is not looked at: a failed search has no table.
std::vector<std::string> PassTableLines(const PassCaption& caption,
                                        const orbit::PassReport& report);

// "YYYY-MM-DD" of a Julian date's day (UTC).
std::string DateOfJulian(double julian);

}  // namespace formats
