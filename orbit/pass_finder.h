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
#pragma once

#include <vector>

#include "orbit/earth_frame.h"
#include "orbit/sgp4.h"

namespace orbit {

struct PassPoint {
  double julian = 0;  // UTC
  double azimuth = 0;
  double elevation = 0;
};

struct Pass {
  PassPoint aos;
  PassPoint highest;
  PassPoint los;
  bool losFound = true;  // false: still above the least elevation 30 days after the start
};

struct PassWindow {
  double startJulian = 0;  // UTC
  double days = 0;
  double minElevation = 0;  // degrees
};

struct PassReport {
  OrbitStatus status = OrbitStatus::ok;  // not ok: the orbit failed somewhere, nothing else holds
  bool alwaysAbove = false;  // above the least elevation from the start to the window's end
  PassPoint atStart;         // where the satellite stands at the start
  std::vector<Pass> passes;  // every pass whose AOS lies in the window, in time order
};

// The passes whose AOS lies from the start to days later; a pass in progress at the start is
// not one of them. Each pass is whole: its LOS may lie after the window.
PassReport FindPasses(Sgp4Orbit& orbit, const Observer& observer, const PassWindow& window);

}  // namespace orbit
