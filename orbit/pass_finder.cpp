// SPDX-License-Identifier: GPL-2.0-or-later
// The passes of a satellite over an observer: AOS, the highest point and LOS.
#include "orbit/pass_finder.h"

#include <algorithm>
#include <cmath>

#include "orbit/sun.h"
#include "orbit/units.h"

namespace orbit {
namespace {

constexpr double kMinStep = 1.0;           // minutes
constexpr double kMaxStep = 20.0;          // minutes
constexpr double kTolerance = 0.1 / 60.0;  // 0.1 s, in minutes
constexpr double kLosSearchDays = 30.0;
constexpr int kMaxRefinements = 60;
// A little less than the safe step is taken: the relative speed changes within a step.
constexpr double kStepShare = 0.9;
constexpr double kTwilight = -6.0;               // degrees: the Sun at least this low is dark
constexpr double kVisibilityStep = 20.0 / 60.0;  // minutes
// The Sun's elevation changes by at most the Earth's turn, 0.25 degree a minute, and a little
// more for its own motion along the ecliptic.
constexpr double kSunRate = 0.26;  // degrees per minute
// No satellite comes nearer faster than the escape speed at the Earth's surface, 11.2 km/s,
// and the observer's own speed on the turning Earth, under 0.5 km/s.
constexpr double kMostRangeRate = 11.7 * 60.0;  // km per minute

// One look at the satellite, t minutes after the epoch; f is the elevation over the least.
struct Sample {
  double t = 0;
  double f = 0;
  LookAngles look;
};

struct Finder {
  Sgp4Orbit& orbit;
  const Observer& observer;
  double minElevation;
  std::uint64_t looksLeft;
  OrbitStatus status = OrbitStatus::ok;
  bool outOfLooks = false;
};

// The search cannot go on: the orbit failed, or the looks ran out.
bool Stopped(const Finder& finder) { return finder.status != OrbitStatus::ok || finder.outOfLooks; }

// One look counted before it is taken; false (and the finder out of looks) when none is left.
bool TakeLook(Finder& finder) {
  const std::uint64_t cost = LookCost(finder.orbit);
  if (finder.looksLeft < cost) {
    finder.outOfLooks = true;
    return false;
  }
  finder.looksLeft -= cost;
  return true;
}

// The satellite's state t minutes after the epoch; false (the finder's status set) when the
// orbit fails there, or when no look is left.
bool StateAt(Finder& finder, double t, TemeState& state) {
  if (!TakeLook(finder)) return false;
  OrbitStatus status = Propagate(finder.orbit, t, state);
  if (status == OrbitStatus::ok) return true;
  if (finder.status == OrbitStatus::ok) finder.status = status;
  return false;
}

Sample Look(Finder& finder, double t) {
  Sample sample;
  sample.t = t;
  TemeState state;
  if (!StateAt(finder, t, state)) {
    sample.f = -90.0;
    return sample;
  }
  sample.look = LookFrom(finder.observer, state, finder.orbit.epochJulian + t / kMinutesPerDay);
  sample.f = sample.look.elevation - finder.minElevation;
  return sample;
}

// The least time in which the elevation can reach the least elevation from where it is.
double SafeTime(const Sample& s) {
  return s.look.rangeOverSpeed * (1.0 - std::exp(-std::fabs(s.f) * kDegree));
}

double Step(const Sample& s) { return std::clamp(kStepShare * SafeTime(s), kMinStep, kMaxStep); }

// The crossing between two samples on either side of the least elevation, to 0.1 s: Newton
// steps on the elevation and its rate from the sample nearer to it, kept inside the bracket
// (halving it when a step would leave it), until the step is below 0.05 s.
Sample Crossing(Finder& finder, Sample low, Sample high) {
  for (int step = 0; step < kMaxRefinements; ++step) {
    const Sample& nearer = std::fabs(low.f) < std::fabs(high.f) ? low : high;
    const double rate = nearer.look.elevationRate;
    double t = rate != 0.0 ? nearer.t - nearer.f / rate : 0.5 * (low.t + high.t);
    const double a = std::min(low.t, high.t), b = std::max(low.t, high.t);
    if (!(t > a && t < b)) t = 0.5 * (a + b);
    Sample middle = Look(finder, t);
    (middle.f >= 0.0 ? high : low) = middle;
    const double next = middle.look.elevationRate != 0.0
                            ? std::fabs(middle.f / middle.look.elevationRate)
                            : std::fabs(high.t - low.t);
    if (next < 0.5 * kTolerance || std::fabs(high.t - low.t) < kTolerance) return middle;
  }
  return high;
}

// The highest point between two times where the elevation rises at the first and falls at
// the second: the zero of its rate by the Illinois form of regula falsi, to 0.1 s. Without
// such a bracket, the higher end.
Sample Highest(Finder& finder, double from, double to) {
  Sample a = Look(finder, from), b = Look(finder, to);
  if (!(a.look.elevationRate > 0.0 && b.look.elevationRate < 0.0)) return a.f > b.f ? a : b;
  Sample best = a.f > b.f ? a : b;
  int side = 0;  // which end stayed last time: its rate is halved (Illinois)
  double ra = a.look.elevationRate, rb = b.look.elevationRate;
  for (int step = 0; step < kMaxRefinements && b.t - a.t > kTolerance; ++step) {
    double t = (a.t * rb - b.t * ra) / (rb - ra);
    if (!(t > a.t && t < b.t)) t = 0.5 * (a.t + b.t);
    Sample m = Look(finder, t);
    if (m.f > best.f) best = m;
    const double rm = m.look.elevationRate;
    if (std::fabs(rm) * kTolerance < 1e-7) break;  // flat to well under a millidegree
    if (rm > 0.0) {
      a = m;
      ra = rm;
      if (side == -1) rb *= 0.5;
      side = -1;
    } else {
      b = m;
      rb = rm;
      if (side == 1) ra *= 0.5;
      side = 1;
    }
  }
  return best;
}

// The highest point of a pass from its samples in order: each sample at least as high as its
// neighbours is a peak, looked for between them, and the highest peak is the pass's. A pass
// of a high orbit may have two peaks of near the same height hours apart, and the higher one
// need not lie by the highest sample.
Sample HighestOfPass(Finder& finder, const std::vector<Sample>& samples) {
  Sample best;
  bool found = false;
  for (std::size_t k = 0; k < samples.size(); ++k) {
    const bool risen = k == 0 || samples[k - 1].f <= samples[k].f;
    const bool falls = k + 1 == samples.size() || samples[k + 1].f <= samples[k].f;
    if (!risen || !falls) continue;
    const double a = samples[k == 0 ? k : k - 1].t;
    const double b = samples[k + 1 == samples.size() ? k : k + 1].t;
    const Sample peak = Highest(finder, a, b);
    if (!found || peak.f > best.f) best = peak;
    found = true;
  }
  return best;
}

PassPoint Point(const Finder& finder, const Sample& s) {
  return {finder.orbit.epochJulian + s.t / kMinutesPerDay, s.look.azimuth, s.look.elevation,
          s.look.rangeKm};
}

// True when between two times (minutes after the epoch) the satellite is sunlit and within
// the eye's range at a moment when the Sun is at least 6 degrees below the observer's
// horizon. Where the Sun is higher, the next look is put off until it could have sunk that
// low, and where the satellite is farther, until it could have come near enough; both ends
// are looked at.
bool SeenInDarkness(Finder& finder, double from, double to) {
  for (double t = from;;) {
    if (!TakeLook(finder)) return false;
    const double julian = finder.orbit.epochJulian + t / kMinutesPerDay;
    const SunDirection sun = SunAt(julian);
    const double above = SunElevation(finder.observer, sun, julian) - kTwilight;
    double wait = 0.0;  // minutes in which the pass cannot be seen
    if (above > 0.0) {
      wait = above / kSunRate;
    } else {
      TemeState state;
      if (!StateAt(finder, t, state)) return false;
      const double beyond = LookFrom(finder.observer, state, julian).rangeKm - kEyeRangeKm;
      if (beyond < 0.0 && IsSunlit(state.position, sun)) return true;
      wait = beyond / kMostRangeRate;
    }
    if (t >= to) return false;
    t = std::min(t + std::max(kVisibilityStep, wait), to);
  }
}

double MinutesOf(const Finder& finder, const PassPoint& point) {
  return (point.julian - finder.orbit.epochJulian) * kMinutesPerDay;
}

void MarkVisibility(Finder& finder, Pass& pass) {
  pass.visible = SeenInDarkness(finder, MinutesOf(finder, pass.aos), MinutesOf(finder, pass.los));
}

// Follows a pass from its AOS sample to its LOS; samples holds the pass's samples so far.
// Returns the first sample below the least elevation after the LOS, from which the search
// goes on (or the last one looked at, when the pass does not set by limit or the orbit fails).
Sample FollowPass(Finder& finder, std::vector<Sample>& samples, double limit, Pass& pass) {
  Sample prev = samples.back();
  Sample next = prev;
  for (;;) {
    next = Look(finder, prev.t + Step(prev));
    if (Stopped(finder)) return next;
    if (next.f < 0.0) {
      samples.push_back(Crossing(finder, next, prev));
      pass.los = Point(finder, samples.back());
      break;
    }
    samples.push_back(next);
    if (next.t > limit) {
      pass.losFound = false;
      pass.los = Point(finder, next);
      break;
    }
    prev = next;
  }
  // A satellite that never sets from the start is always in view: its pass is not listed.
  if (pass.inProgress && !pass.losFound) return next;
  pass.highest = Point(finder, HighestOfPass(finder, samples));
  return next;
}

// A peak between two samples below the least elevation that may reach above it.
bool MayHidePass(const Sample& prev, const Sample& next) {
  return prev.look.elevationRate > 0.0 && next.look.elevationRate < 0.0 &&
         next.t - prev.t > SafeTime(prev);
}

// A pass found inside one step: its peak, then its two crossings.
bool HiddenPass(Finder& finder, const Sample& prev, const Sample& next, Pass& pass) {
  Sample peak = Highest(finder, prev.t, next.t);
  if (peak.f < 0.0) return false;
  pass.aos = Point(finder, Crossing(finder, prev, peak));
  pass.highest = Point(finder, peak);
  pass.los = Point(finder, Crossing(finder, next, peak));
  return true;
}

}  // namespace

PassReport FindPasses(Sgp4Orbit& orbit, const Observer& observer, const PassWindow& window) {
  PassReport report;
  Finder finder{orbit, observer, window.minElevation, window.looksAllowed};
  const double start = (window.startJulian - orbit.epochJulian) * kMinutesPerDay;
  const double end = start + window.days * kMinutesPerDay;
  const double losLimit = start + kLosSearchDays * kMinutesPerDay;
  Sample prev = Look(finder, start);
  report.atStart = Point(finder, prev);
  if (!Stopped(finder) && prev.f >= 0.0) {
    // In view at the start: that pass comes first, from the start to its LOS, and the search
    // goes on after it; one that does not set within the LOS search is always in view.
    std::vector<Sample> samples{prev};
    Pass inProgress;
    inProgress.inProgress = true;
    inProgress.aos = report.atStart;
    prev = FollowPass(finder, samples, losLimit, inProgress);
    report.alwaysAbove = !inProgress.losFound;
    if (!Stopped(finder) && inProgress.losFound) {
      MarkVisibility(finder, inProgress);
      report.passes.push_back(inProgress);
    }
  }
  while (!Stopped(finder) && !report.alwaysAbove && prev.t < end) {
    Sample next = Look(finder, prev.t + Step(prev));
    if (Stopped(finder)) break;
    Pass pass;
    if (next.f >= 0.0) {
      std::vector<Sample> samples{Crossing(finder, prev, next)};
      if (samples.front().t > end) break;
      pass.aos = Point(finder, samples.front());
      if (next.t > samples.front().t) samples.push_back(next);
      prev = FollowPass(finder, samples, losLimit, pass);
      if (Stopped(finder)) break;
      MarkVisibility(finder, pass);
      report.passes.push_back(pass);
      if (!pass.losFound) break;
      continue;
    }
    if (MayHidePass(prev, next) && HiddenPass(finder, prev, next, pass) &&
        pass.aos.julian <= window.startJulian + window.days) {
      MarkVisibility(finder, pass);
      report.passes.push_back(pass);
    }
    prev = next;
  }
  report.status = finder.status;
  report.outOfLooks = finder.outOfLooks;
  report.looks = window.looksAllowed - finder.looksLeft;
  if (Stopped(finder)) {
    report.passes.clear();
    report.alwaysAbove = false;
  }
  return report;
}

bool WithinReachOfEpoch(double epochJulian, double startJulian) {
  return std::fabs(startJulian - epochJulian) <= kMostDaysFromEpoch;
}

void AddToTimetable(Timetable& table, std::size_t satellite, const Pass& pass) {
  const auto later = [](double aos, const TimetablePass& row) { return aos < row.pass.aos.julian; };
  const auto at = std::upper_bound(table.rows.begin(), table.rows.end(), pass.aos.julian, later);
  if (at == table.rows.end() && table.rows.size() >= table.most) {
    ++table.later;
    return;
  }
  table.rows.insert(at, TimetablePass{satellite, pass});
  if (table.rows.size() > table.most) {
    table.rows.pop_back();
    ++table.later;
  }
}

}  // namespace orbit
