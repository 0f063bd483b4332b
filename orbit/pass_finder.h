// The passes of a satellite over an observer: AOS as it rises through a least elevation
// (geometric, no refraction), the highest point, and LOS as it sinks below it again.
//
// The elevation is sampled in steps that it cannot cross the least elevation within (from
// the range and the relative speed), at least 30 s and at most 10 minutes; crossings are
// found by bisection to 0.1 s, the highest point by a golden-section search to 0.1 s, and a
// peak between two samples below the least elevation is searched when the elevation rises at
// the first and falls at the second.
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
  bool sets = true;  // false: still above the least elevation 30 days after the start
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
