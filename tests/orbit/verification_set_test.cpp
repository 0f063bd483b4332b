// SPDX-License-Identifier: GPL-2.0-or-later
// The orbit model against the published verification set of the revised model: the element
// sets of data/SGP4-VER.TLE and the reference's own output for them in the improved mode,
// data/tcppver.out. Every position listed there must come out within 1 mm, and where the
// reference stopped (a decay, an eccentricity out of range) the model must refuse as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/sgp4.h"

namespace orbit {
namespace {

constexpr double kToleranceKm = 1e-6;  // 1 mm; the worst today is 0.12 mm

struct ElementSet {
  std::string catalog;
  MeanElements elements;
  double stop = 0, step = 0;  // the last time and the step the reference was run with, minutes
};

struct Listed {
  double t = 0;
  double position[3] = {0, 0, 0};
};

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
    double start = 0;
    std::istringstream(line.substr(69)) >> start >> set.stop >> set.step;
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
    groups.back().push_back(listed);
  }
  return groups;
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
}

// The reference writes its line at the epoch before it looks at the result, and stops at the
// first time it refuses: a set listed at its epoch alone was refused there, and a set whose
// list ends before its last time was refused one step after the last line.
TEST(VerificationSet, EveryListedPositionWithinAMillimetreAndTheSameRefusals) {
  const std::vector<ElementSet> sets = ReadElementSets();
  const std::vector<std::vector<Listed>> groups = ReadListed();
  ASSERT_EQ(sets.size(), groups.size());
  int compared = 0, refusals = 0;
  double worst = 0;
  for (size_t i = 0; i < sets.size(); ++i) {
    const ElementSet& set = sets[i];
    const std::vector<Listed>& group = groups[i];
    ASSERT_FALSE(group.empty()) << set.catalog;
    Sgp4Orbit model;
    const OrbitStatus init = InitOrbit(set.elements, model);
    const bool refusedAtEpoch = group.size() == 1 && set.stop > 0.0;
    if (refusedAtEpoch) {
      EXPECT_NE(init, OrbitStatus::ok) << set.catalog << " is refused at its epoch";
      ++refusals;
      continue;
    }
    ASSERT_EQ(init, OrbitStatus::ok) << set.catalog;
    for (const Listed& listed : group) {
      TemeState state;
      ASSERT_EQ(Propagate(model, listed.t, state), OrbitStatus::ok)
          << set.catalog << " t=" << listed.t;
      const double error =
          std::hypot(state.position[0] - listed.position[0], state.position[1] - listed.position[1],
                     state.position[2] - listed.position[2]);
      EXPECT_LE(error, kToleranceKm) << set.catalog << " t=" << listed.t;
      worst = std::max(worst, error);
      ++compared;
    }
    const double last = group.back().t;
    if (last < set.stop - 1e-6) {
      TemeState state;
      const double next = std::min(last + set.step, set.stop);
      EXPECT_NE(Propagate(model, next, state), OrbitStatus::ok)
          << set.catalog << " is refused at t=" << next;
      ++refusals;
    }
  }
  EXPECT_EQ(compared, 666);
  EXPECT_EQ(refusals, 7);
  std::cout << compared << " positions compared, worst " << worst * 1e6 << " mm; " << refusals
            << " refusals as the reference's\n";
}

}  // namespace
}  // namespace orbit
