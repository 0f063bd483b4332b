// SPDX-License-Identifier: GPL-2.0-or-later
// Passes from the project's finder for the reference check in passes.py.
//
//   kepsrv_pass_probe SATEL.DAT START_JULIAN DAYS MIN_ELEVATION LOCATOR...
//
// For every record of the database and every locator, one line "sat NUMBER|LOCATOR" (the
// record's number from 0), then one
// line per pass "pass AOS_JD AOS_AZ LOS_JD LOS_AZ TOP_JD TOP_AZ TOP_EL TOP_RANGE VISIBLE"
// (VISIBLE 1 or 0), or "always AZ EL", or "error STATUS".
//
// The lines are those of rises within the window: a pass in progress at the start is left
// out, and a satellite up from the start to the window's end is "always", as a finder that
// samples the window alone sees them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orbit/locator.h"
#include "orbit/pass_finder.h"
#include "orbit/record_elements.h"
#include "satdb/sat_database.h"

namespace {

void Report(int number, const satdb::SatRecord& record, const char* locator,
            const orbit::PassWindow& window) {
  std::printf("sat %d|%s\n", number, locator);
  double latitude = 0, longitude = 0;
  if (!orbit::ParseLocator(locator, latitude, longitude)) {
    std::printf("error locator\n");
    return;
  }
  orbit::Sgp4Orbit model;
  orbit::OrbitStatus status = orbit::InitOrbit(orbit::ElementsOfRecord(record), model);
  if (status != orbit::OrbitStatus::ok) {
    std::printf("error %d\n", static_cast<int>(status));
    return;
  }
  orbit::PassReport report =
      orbit::FindPasses(model, orbit::MakeObserver(latitude, longitude), window);
  if (report.status != orbit::OrbitStatus::ok) {
    std::printf("error %d\n", static_cast<int>(report.status));
    return;
  }
  const bool upThroughout =
      report.alwaysAbove || (!report.passes.empty() && report.passes[0].inProgress &&
                             report.passes[0].los.julian > window.startJulian + window.days);
  if (upThroughout) {
    std::printf("always %.6f %.6f\n", report.atStart.azimuth, report.atStart.elevation);
    return;
  }
  for (const orbit::Pass& p : report.passes) {
    if (p.inProgress) continue;
    std::printf("pass %.9f %.4f %.9f %.4f %.9f %.4f %.4f %.3f %d\n", p.aos.julian, p.aos.azimuth,
                p.los.julian, p.los.azimuth, p.highest.julian, p.highest.azimuth,
                p.highest.elevation, p.highest.rangeKm, p.visible ? 1 : 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s SATEL.DAT START_JULIAN DAYS MIN_ELEVATION LOCATOR...\n",
                 argv[0]);
    return 2;
  }
  satdb::Database database;
  if (!satdb::LoadDatabase(argv[1], database)) return 1;
  orbit::PassWindow window;
  window.startJulian = std::strtod(argv[2], nullptr);
  window.days = std::strtod(argv[3], nullptr);
  window.minElevation = std::strtod(argv[4], nullptr);
  for (std::size_t number = 0; number < satdb::SearchableCount(database); ++number) {
    const satdb::SatRecord record = satdb::RecordAt(database, number);
    for (int k = 5; k < argc; ++k) Report(static_cast<int>(number), record, argv[k], window);
  }
  return 0;
}
