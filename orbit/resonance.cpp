// SPDX-License-Identifier: GPL-2.0-or-later
// The resonances of deep-space orbits with the Earth's gravity field, and their integrator: the
// second halves of the reference's dsinit and dspace.
#include "orbit/resonance.h"

#include <cmath>

#include "orbit/units.h"
#include "orbit/wgs72.h"

namespace orbit {
namespace {

// At epoch InitResonance picks the resonance case, has InitHalfDay or InitSynchronous fill in its
// terms, and sets the integrator to its start; afterwards IntegrateResonance steps a resonance
// angle and the mean motion towards the time asked for, with ResonanceRates giving the derivatives
// at each place. The integrator's place (xli, xni, atime) lives in the caller's DeepSpace and is
// kept between calls, so a later time on the same side of the epoch costs only the further steps.
// deep.epoch is read here but not set, so it must be filled before integrating. Angles are in
// radians, times in minutes.
constexpr double kEarthRate = 4.37526908801129966e-3;  // Earth's rotation, rad/min

// The inclination and eccentricity at epoch.
struct Angles {
  // emsq is the eccentricity squared; only the synchronous case reads it, the half-day case
  // squares ecco itself.
  double sinim, cosim, emsq;
};

// The digits of a term's name give its factors in InitHalfDay: f takes the first three, g the
// first, third and fourth. So d5421 is built from f542 and g521.
struct HalfDayFunctions {
  double g201, g211, g310, g322, g410, g422, g520, g521, g532, g533;
};

// dsinit, the half-day resonance: the functions of the eccentricity, by its range.
HalfDayFunctions HalfDayEccentricityFunctions(double em) {
  const double emsq = em * em;
  const double eoc = em * emsq;
  HalfDayFunctions g{};
  g.g201 = -0.306 - (em - 0.64) * 0.440;
  // The fits change at different eccentricities: here at 0.65, which still belongs to the lower
  // set, and below at 0.7, which belongs to the upper. At 0.68 g211 to g422 come from the upper
  // set, g520 from the quadratic, and g533, g521 and g532 from their lower set.
  if (em <= 0.65) {
    g.g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
    g.g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
    g.g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
    g.g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
    g.g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
    g.g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
  } else {
    g.g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
    g.g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
    g.g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
    g.g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
    g.g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
    if (em > 0.715) {
      g.g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
    } else {
      g.g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
    }
  }
  if (em < 0.7) {
    g.g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
    g.g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
    g.g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
  } else {
    g.g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
    g.g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
    g.g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
  }
  return g;
}

// dsinit, the half-day resonance: the functions of the inclination and the terms (irez 2).
void InitHalfDay(const DeepSpaceEpoch& e, const Angles& a, double aonv, double theta,
                 DeepSpace& deep) {
  const HalfDayFunctions g = HalfDayEccentricityFunctions(e.ecco);
  const double sinim = a.sinim;
  const double cosim = a.cosim;
  const double cosisq = cosim * cosim;
  const double sini2 = sinim * sinim;
  const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
  const double f221 = 1.5 * sini2;
  const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
  const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
  const double f441 = 35.0 * sini2 * f220;
  const double f442 = 39.3750 * sini2 * sini2;
  const double f522 = 9.84375 * sinim *
                      (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                       0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
  const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                               6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
  const double f542 =
      29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
  const double f543 =
      29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
  const double xno2 = e.no * e.no;
  const double ainv2 = aonv * aonv;
  // temp1 gains one factor of aonv for each step in the first digit of the terms: squared for
  // d22xx, up to the fifth power for d52xx and d54xx. The order of these lines therefore matters.
  double temp1 = 3.0 * xno2 * ainv2;
  double temp = temp1 * 1.7891679e-6;
  deep.d2201 = temp * f220 * g.g201;
  deep.d2211 = temp * f221 * g.g211;
  temp1 = temp1 * aonv;
  temp = temp1 * 3.7393792e-7;
  deep.d3210 = temp * f321 * g.g310;
  deep.d3222 = temp * f322 * g.g322;
  temp1 = temp1 * aonv;
  // The doubled terms, here and for d54xx, are those whose sine in ResonanceRates takes twice the
  // resonance angle.
  temp = 2.0 * temp1 * 7.3636953e-9;
  deep.d4410 = temp * f441 * g.g410;
  deep.d4422 = temp * f442 * g.g422;
  temp1 = temp1 * aonv;
  temp = temp1 * 1.1428639e-7;
  deep.d5220 = temp * f522 * g.g520;
  deep.d5232 = temp * f523 * g.g532;
  temp = 2.0 * temp1 * 2.1765803e-9;
  deep.d5421 = temp * f542 * g.g521;
  deep.d5433 = temp * f543 * g.g533;
  // The half-day angle is the mean anomaly plus twice the node less twice the sidereal time;
  // IntegrateResonance undoes the same sum to get the anomaly back.
  deep.xlamo = std::fmod(e.mo + e.nodeo + e.nodeo - theta - theta, kTwoPi);
  // The rate of that angle without the mean motion at epoch, which mdot contains: ResonanceRates
  // adds the current xni in its place.
  deep.xfact = e.mdot + deep.dmdt + 2.0 * (e.nodedot + deep.dnodt - kEarthRate) - e.no;
}

// dsinit, the synchronous resonance (irez 1).
void InitSynchronous(const DeepSpaceEpoch& e, const Angles& a, double aonv, double theta,
                     DeepSpace& deep) {
  const double emsq = a.emsq;
  const double cosim = a.cosim;
  const double sinim = a.sinim;
  const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
  const double g310 = 1.0 + 2.0 * emsq;
  const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
  const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
  const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
  double f330 = 1.0 + cosim;
  f330 = 1.875 * f330 * f330 * f330;
  const double del1 = 3.0 * e.no * e.no * aonv * aonv;
  // The local del1 is the factor common to all three terms, not yet deep.del1. The leading 2 and 3
  // match the multiples of the angle in the sines of ResonanceRates.
  deep.del2 = 2.0 * del1 * f220 * g200 * 1.7891679e-6;
  deep.del3 = 3.0 * del1 * f330 * g300 * 2.2123015e-7 * aonv;
  deep.del1 = del1 * f311 * g310 * 2.1460748e-6 * aonv;
  // Unlike the half-day angle, this one holds the argument of perigee, and the node and sidereal
  // time once each.
  deep.xlamo = std::fmod(e.mo + e.nodeo + e.argpo - theta, kTwoPi);
  deep.xfact =
      e.mdot + (e.argpdot + e.nodedot) - kEarthRate + deep.dmdt + deep.domdt + deep.dnodt - e.no;
}

// xldot is the rate of xli, xndt the rate of xni, and xnddt the rate of xndt.
struct Rates {
  double xndt, xnddt, xldot;
};

// dspace, the dot terms: the derivatives of the resonance integrator at its current place.
Rates ResonanceRates(const DeepSpace& deep) {
  constexpr double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
  constexpr double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998;
  constexpr double g52 = 1.0508330, g54 = 4.4108898;
  const double xli = deep.xli;
  Rates r{};
  r.xldot = deep.xni + deep.xfact;
  if (deep.resonance == Resonance::synchronous) {
    r.xndt = deep.del1 * std::sin(xli - fasx2) + deep.del2 * std::sin(2.0 * (xli - fasx4)) +
             deep.del3 * std::sin(3.0 * (xli - fasx6));
    r.xnddt = deep.del1 * std::cos(xli - fasx2) + 2.0 * deep.del2 * std::cos(2.0 * (xli - fasx4)) +
              3.0 * deep.del3 * std::cos(3.0 * (xli - fasx6));
  } else {
    // The perigee is taken at the integrator's place, not at the time asked for, so atime must be
    // current before this is called. Any resonance other than synchronous lands in this branch, so
    // callers must keep Resonance::none away.
    const double xomi = deep.epoch.argpo + deep.epoch.argpdot * deep.atime;
    const double x2omi = xomi + xomi;
    const double x2li = xli + xli;
    r.xndt = deep.d2201 * std::sin(x2omi + xli - g22) + deep.d2211 * std::sin(xli - g22) +
             deep.d3210 * std::sin(xomi + xli - g32) + deep.d3222 * std::sin(-xomi + xli - g32) +
             deep.d4410 * std::sin(x2omi + x2li - g44) + deep.d4422 * std::sin(x2li - g44) +
             deep.d5220 * std::sin(xomi + xli - g52) + deep.d5232 * std::sin(-xomi + xli - g52) +
             deep.d5421 * std::sin(xomi + x2li - g54) + deep.d5433 * std::sin(-xomi + x2li - g54);
    r.xnddt = deep.d2201 * std::cos(x2omi + xli - g22) + deep.d2211 * std::cos(xli - g22) +
              deep.d3210 * std::cos(xomi + xli - g32) + deep.d3222 * std::cos(-xomi + xli - g32) +
              deep.d5220 * std::cos(xomi + xli - g52) + deep.d5232 * std::cos(-xomi + xli - g52) +
              2.0 * (deep.d4410 * std::cos(x2omi + x2li - g44) + deep.d4422 * std::cos(x2li - g44) +
                     deep.d5421 * std::cos(xomi + x2li - g54) +
                     deep.d5433 * std::cos(-xomi + x2li - g54));
  }
  // The sums above are derivatives by the angle; the chain rule turns them into derivatives by
  // time. The perigee counts as fixed here.
  r.xnddt = r.xnddt * r.xldot;
  return r;
}

}  // namespace

// dsinit, its second half: which resonance, if any, its terms and the integrator's start.
void InitResonance(const DeepSpaceEpoch& epoch, double sinim, double cosim, DeepSpace& deep) {
  const double nm = epoch.no;
  const double em = epoch.ecco;
  deep.resonance = Resonance::none;
  // As periods, the limits are about 1200 to 1800 minutes, ends excluded, and on the next line
  // about 680 to 761 minutes. The ranges do not overlap, so the order of the tests is free.
  if (nm < 0.0052359877 && nm > 0.0034906585) deep.resonance = Resonance::synchronous;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) deep.resonance = Resonance::halfDay;
  if (deep.resonance == Resonance::none) return;

  const Angles angles = {sinim, cosim, em * em};
  const double theta = std::fmod(epoch.gsto, kTwoPi);
  // The inverse of the semi-major axis in Earth radii.
  const double aonv = std::pow(nm / kXke, 2.0 / 3.0);
  if (deep.resonance == Resonance::halfDay) {
    InitHalfDay(epoch, angles, aonv, theta, deep);
  } else {
    InitSynchronous(epoch, angles, aonv, theta, deep);
  }
  deep.xli = deep.xlamo;
  deep.xni = epoch.no;
  deep.atime = 0.0;
}

// dspace, its second half: the integrator stepped to t and the resonant mean motion and anomaly.
void IntegrateResonance(DeepSpace& deep, double t, MeanState& mean) {
  // Steps from the epoch towards t; the integrator starts again from the epoch when t lies
  // on the other side of it or behind its current place.
  constexpr double kStep = 720.0;
  constexpr double kStep2 = 259200.0;  // kStep squared, halved
  // Whole steps are always counted from the epoch, so the result does not depend on the times
  // asked for earlier. With atime at 1440, t = 1000 goes back to 0, steps to 720 and leaves 280
  // minutes.
  if (deep.atime == 0.0 || t * deep.atime <= 0.0 || std::fabs(t) < std::fabs(deep.atime)) {
    deep.atime = 0.0;
    deep.xni = deep.epoch.no;
    deep.xli = deep.xlamo;
  }
  const double delt = t > 0.0 ? kStep : -kStep;
  // Needed before the loop, since for a t within 720 minutes of atime the loop does not run and
  // the closing formulas still use r.
  Rates r = ResonanceRates(deep);
  while (std::fabs(t - deep.atime) >= kStep) {
    // Both updates use the rates from the start of the step, so r is renewed only after xli, xni
    // and atime have all moved. kStep2 keeps its sign when stepping backwards, being from a
    // square.
    deep.xli = deep.xli + r.xldot * delt + r.xndt * kStep2;
    deep.xni = deep.xni + r.xndt * delt + r.xnddt * kStep2;
    deep.atime = deep.atime + delt;
    r = ResonanceRates(deep);
  }
  // The remainder is under one step either way: t = -2000 leaves -560 after two steps. It goes
  // into the results only and never into deep, which stays on whole steps.
  const double ft = t - deep.atime;
  const double theta = std::fmod(deep.epoch.gsto + t * kEarthRate, kTwoPi);
  mean.nm = deep.xni + r.xndt * ft + r.xnddt * ft * ft * 0.5;
  const double xl = deep.xli + r.xldot * ft + r.xndt * ft * ft * 0.5;
  if (deep.resonance == Resonance::halfDay) {
    // Solves the angle's definition for the mean anomaly, with the node and sidereal time at t.
    // The result replaces mean.mm and is not brought within two pi here.
    mean.mm = xl - 2.0 * mean.nodem + 2.0 * theta;
  } else {
    mean.mm = xl - mean.nodem - mean.argpm + theta;
  }
}

}  // namespace orbit
