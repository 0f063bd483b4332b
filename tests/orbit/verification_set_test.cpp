// SPDX-License-Identifier: GPL-2.0-or-later
// The orbit model against the published verification set of the revised model: the element
// sets of data/SGP4-VER.TLE and the reference's own output for them in the improved mode,
// data/tcppver.out. Every position and velocity listed there must come out within the
// tolerances below, and where the reference stops, the model must stop at the same time with
// the reference's error code (data/error_codes.txt, as the README there tells).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "orbit/sgp4.h"

namespace orbit {
namespace {

// The listing has 8 decimals of km and 9 of km/s, so its rounding alone allows up to 0.87 um/s
// (half a unit in each of three components); the worst today is 0.12 mm and 0.85 um/s.
constexpr double kToleranceKm = 1e-6;           // 1 mm
constexpr double kToleranceKmPerSecond = 1e-9;  // 1 um/s

struct ElementSet {
  std::string catalog;
  MeanElements elements;
  double start = 0, stop = 0, step = 0;  // the run of the reference, minutes after the epoch
};

struct Listed {
  double t = 0;
  double position[3] = {0, 0, 0};
  double velocity[3] = {0, 0, 0};
};

// Where the reference stops: the time and its error code.
struct Stop {
  double t = 0;
  int code = 0;
};

// A run of the reference: one satellite is run over two ranges.
using RunKey = std::pair<std::string, double>;  // catalog, start

std::vector<std::string> LinesOf(const char* name) {
  std::ifstream in(std::string(KEPSRV_SOURCE_DIR "/tests/orbit/data/") + name);
  EXPECT_TRUE(in.is_open()) << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// An exponent field such as " 28098-4" or "-11606-4": 0.28098e-4, -0.11606e-4.
double ExponentField(const std::string& text) {
  const std::string sign = text[0] == '-' ? "-" : "";
  return std::stod(sign + "0." + text.substr(1, 5) + "e" + text.substr(6, 2));
}

// The Julian date of day (1.0 = 1 January 00:00) of a Gregorian year.
double JulianOfYearDay(int year, double day) {
  const double january1 = 367.0 * year - std::floor(7.0 * year / 4.0) + 30.0 + 1.0 + 1721013.5;
  return january1 + (day - 1.0);
}

std::vector<ElementSet> ReadElementSets() {
  std::vector<ElementSet> sets;
  std::string first;
  for (const std::string& line : LinesOf("SGP4-VER.TLE")) {
    if (line.starts_with("1 ")) first = line;
    if (!line.starts_with("2 ")) continue;
    ElementSet set;
    set.catalog = line.substr(2, 5);
    MeanElements& e = set.elements;
    const int year = std::stoi(first.substr(18, 2));
    e.epochJulian =
        JulianOfYearDay(year < 57 ? 2000 + year : 1900 + year, std::stod(first.substr(20, 12)));
    e.bstar = ExponentField(first.substr(53, 8));
    e.inclination = std::stod(line.substr(8, 8));
    e.raan = std::stod(line.substr(17, 8));
    e.eccentricity = std::stod("0." + line.substr(26, 7));
    e.argPerigee = std::stod(line.substr(34, 8));
    e.meanAnomaly = std::stod(line.substr(43, 8));
    e.meanMotion = std::stod(line.substr(52, 11));
    std::istringstream(line.substr(69)) >> set.start >> set.stop >> set.step;
    sets.push_back(set);
  }
  return sets;
}

// The reference's output, one group per element set: "CATALOG xx", then a line per time.
std::vector<std::vector<Listed>> ReadListed() {
  std::vector<std::vector<Listed>> groups;
  for (const std::string& line : LinesOf("tcppver.out")) {
    std::istringstream fields(line);
    std::string head, second;
    fields >> head >> second;
    if (second == "xx") {
      groups.emplace_back();
      continue;
    }
    if (head.empty() || groups.empty()) continue;
    Listed listed;
    listed.t = std::stod(head);
    listed.position[0] = std::stod(second);
    fields >> listed.position[1] >> listed.position[2];
    fields >> listed.velocity[0] >> listed.velocity[1] >> listed.velocity[2];
    EXPECT_FALSE(fields.fail()) << line;
    groups.back().push_back(listed);
  }
  return groups;
}

// "CATALOG START MINUTES CODE" a line; '#' starts a comment line.
std::map<RunKey, Stop> ReadStops() {
  std::map<RunKey, Stop> stops;
  for (const std::string& line : LinesOf("error_codes.txt")) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RunKey run;
    Stop stop;
    fields >> run.first >> run.second >> stop.t >> stop.code;
    EXPECT_FALSE(fields.fail()) << line;
    stops[run] = stop;
  }
  return stops;
}

double Distance(const double (&a)[3], const double (&b)[3]) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(VerificationSet, ParsesItsOwnFields) {
  const std::vector<ElementSet> sets = ReadElementSets();
  ASSERT_FALSE(sets.empty());
  const MeanElements& e = sets[0].elements;  // 00005, epoch 2000 day 179.78495062
  EXPECT_EQ(sets[0].catalog, "00005");
  EXPECT_NEAR(e.epochJulian, 2451723.28495062, 1e-8);
  EXPECT_DOUBLE_EQ(e.bstar, 0.28098e-4);
  EXPECT_DOUBLE_EQ(e.eccentricity, 0.1859667);
  EXPECT_DOUBLE_EQ(e.meanMotion, 10.82419157);
  EXPECT_DOUBLE_EQ(sets[0].stop, 4320.0);
  EXPECT_DOUBLE_EQ(sets[0].step, 360.0);
  const std::vector<std::vector<Listed>> groups = ReadListed();
  ASSERT_FALSE(groups.empty());
  ASSERT_GE(groups[0].size(), 2u);
  EXPECT_DOUBLE_EQ(groups[0][1].t, 360.0);  //  4.741887409 -4.151817765 -2.093935425
  EXPECT_DOUBLE_EQ(groups[0][1].velocity[0], 4.741887409);
  EXPECT_DOUBLE_EQ(groups[0][1].velocity[2], -2.093935425);
}

// The reference writes its line at the epoch before it looks at the result, and stops at the
// first time it reports an error: a set stopped at its epoch is listed there alone (with
// numbers that mean nothing), and a set stopped later is listed up to one step before.
TEST(VerificationSet, TheErrorCodesStopWhereTheListingStops) {
  const std::vector<ElementSet> sets = ReadElementSets();
  const std::vector<std::vector<Listed>> groups = ReadListed();
  const std::map<RunKey, Stop> stops = ReadStops();
  ASSERT_EQ(sets.size(), groups.size());
  for (size_t i = 0; i < sets.size(); ++i) {
    const std::vector<Listed>& group = groups[i];
    ASSERT_FALSE(group.empty()) << sets[i].catalog;
    const auto stop = stops.find({sets[i].catalog, sets[i].start});
    const double last = group.back().t;
    if (stop == stops.end()) {
      EXPECT_NEAR(last, sets[i].stop, 1e-6) << sets[i].catalog << " runs to its end";
    } else if (stop->second.t == 0.0) {
      EXPECT_EQ(group.size(), 1u) << sets[i].catalog;
    } else {
      EXPECT_NEAR(stop->second.t, std::min(last + sets[i].step, sets[i].stop), 1e-6)
          << sets[i].catalog;
    }
  }
  EXPECT_EQ(stops.size(), 7u);
}

TEST(VerificationSet, EveryListedStateWithinToleranceAndTheReferencesErrorCodes) {
  const std::vector<ElementSet> sets = ReadElementSets();
  const std::vector<std::vector<Listed>> groups = ReadListed();
  const std::map<RunKey, Stop> stops = ReadStops();
  ASSERT_EQ(sets.size(), groups.size());
  int compared = 0, stopped = 0;
  double worstKm = 0, worstKmPerSecond = 0;
  for (size_t i = 0; i < sets.size(); ++i) {
    const ElementSet& set = sets[i];
    const auto stop = stops.find({set.catalog, set.start});
    Sgp4Orbit model;
    const OrbitStatus init = InitOrbit(set.elements, model);
    if (stop != stops.end() && stop->second.t == 0.0) {
      EXPECT_EQ(static_cast<int>(init), stop->second.code) << set.catalog << " at its epoch";
      ++stopped;
      continue;
    }
    ASSERT_EQ(init, OrbitStatus::ok) << set.catalog;
    for (const Listed& listed : groups[i]) {
      TemeState state;
      ASSERT_EQ(Propagate(model, listed.t, state), OrbitStatus::ok)
          << set.catalog << " t=" << listed.t;
      const double km = Distance(state.position, listed.position);
      const double kmPerSecond = Distance(state.velocity, listed.velocity);
      EXPECT_LE(km, kToleranceKm) << set.catalog << " t=" << listed.t;
      EXPECT_LE(kmPerSecond, kToleranceKmPerSecond) << set.catalog << " t=" << listed.t;
      worstKm = std::max(worstKm, km);
      worstKmPerSecond = std::max(worstKmPerSecond, kmPerSecond);
      ++compared;
    }
    if (stop != stops.end()) {
      TemeState state;
      EXPECT_EQ(static_cast<int>(Propagate(model, stop->second.t, state)), stop->second.code)
          << set.catalog << " t=" << stop->second.t;
      ++stopped;
    }
  }
  EXPECT_EQ(compared, 666);
  EXPECT_EQ(stopped, 7);
  std::cout << compared << " states compared, worst " << worstKm * 1e6 << " mm and "
            << worstKmPerSecond * 1e9 << " um/s; " << stopped
            << " stops with the reference's error codes\n";
}

}  // namespace
}  // namespace orbit
