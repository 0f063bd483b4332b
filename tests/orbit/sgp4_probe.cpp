// SPDX-License-Identifier: GPL-2.0-or-later
// Positions from the project's orbit model for the reference checks in reference_check.py.
//
// Each input line holds an element set and the times wanted:
//   epochJulian meanMotion eccentricity inclination raan argPerigee meanAnomaly bstar t...
// (times in minutes from the epoch). Each output line holds, per time,
//   t x y z vx vy vz      (km, km/s, TEME)   or   t error STATUS
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/sgp4.h"

namespace {

void Answer(const std::string& line) {
  std::istringstream in(line);
  orbit::MeanElements elements;
  in >> elements.epochJulian >> elements.meanMotion >> elements.eccentricity >>
      elements.inclination >> elements.raan >> elements.argPerigee >> elements.meanAnomaly >>
      elements.bstar;
  orbit::Sgp4Orbit model;
  const orbit::OrbitStatus initStatus = orbit::InitOrbit(elements, model);
  double t = 0;
  while (in >> t) {
    orbit::TemeState state;
    orbit::OrbitStatus status = initStatus;
    if (status == orbit::OrbitStatus::ok) status = orbit::Propagate(model, t, state);
    if (status != orbit::OrbitStatus::ok) {
      std::printf("%.8f error %d\n", t, static_cast<int>(status));
      continue;
    }
    std::printf("%.8f %.9f %.9f %.9f %.12f %.12f %.12f\n", t, state.position[0], state.position[1],
                state.position[2], state.velocity[0], state.velocity[1], state.velocity[2]);
  }
  std::printf("end\n");
}

}  // namespace

int main() {
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, stdin) != nullptr) Answer(buffer);
  return EXIT_SUCCESS;
}
