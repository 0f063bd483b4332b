// SPDX-License-Identifier: GPL-2.0-or-later
// The deep-space part of the orbit model (SDP4): lunar and solar perturbations, and the
// resonances of 12-hour and 24-hour orbits, for periods of 225 minutes or more.
#pragma once

namespace orbit {

// Coefficients of the lunar and solar periodic terms under dscom's names: se2 to sh3 the Sun's,
// ee2, e3 and xi2 to xh3 the Moon's; zmos and zmol the two bodies' mean anomalies at epoch.
struct LunarSolarTerms {
  double e3 = 0, ee2 = 0, se2 = 0, se3 = 0, sgh2 = 0, sgh3 = 0, sgh4 = 0, sh2 = 0, sh3 = 0;
  double si2 = 0, si3 = 0, sl2 = 0, sl3 = 0, sl4 = 0;
  double xgh2 = 0, xgh3 = 0, xgh4 = 0, xh2 = 0, xh3 = 0, xi2 = 0, xi3 = 0;
  double xl2 = 0, xl3 = 0, xl4 = 0, zmol = 0, zmos = 0;
};

// What the deep-space set-up needs of the near-Earth one.
struct DeepSpaceEpoch {
  double epoch = 0;  // days since 1949 December 31 00:00 UT
  double ecco = 0, inclo = 0, nodeo = 0, argpo = 0, mo = 0;
  double no = 0;  // radians per minute, Kozai correction undone
  double mdot = 0, argpdot = 0, nodedot = 0;
  double gsto = 0;
};

enum class Resonance { none, synchronous, halfDay };

struct DeepSpace {
  DeepSpaceEpoch epoch;
  LunarSolarTerms periodic;
  // Secular rates from the Sun and the Moon, per minute.
  double dedt = 0, didt = 0, dmdt = 0, dnodt = 0, domdt = 0;
  Resonance resonance = Resonance::none;
  double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0;
  double d5220 = 0, d5232 = 0, d5421 = 0, d5433 = 0;
  double del1 = 0, del2 = 0, del3 = 0, xfact = 0, xlamo = 0;
  // Where the resonance integrator stands: its time (minutes), longitude and mean motion.
  double atime = 0, xli = 0, xni = 0;
};

// Mean elements at a time, as the secular and resonance updates leave them.
struct MeanState {
  double em = 0, inclm = 0, nodem = 0, argpm = 0, mm = 0, nm = 0;
};

// Perturbed elements to which the lunar and solar periodics are added.
struct PeriodicState {
  double ep = 0, inclp = 0, nodep = 0, argpp = 0, mp = 0;
};

// dscom and dsinit: the lunar-solar terms, the secular rates and any resonance at epoch.
void InitDeepSpace(const DeepSpaceEpoch& epoch, DeepSpace& deep);

// dspace: adds the lunar-solar secular rates and the resonance effects t minutes after the epoch to
// mean; nm is taken from the integrator when the orbit is resonant.
void ApplyDeepSecular(DeepSpace& deep, double t, MeanState& mean);

// dpper: adds the lunar-solar periodics t minutes after the epoch.
void ApplyLunarSolarPeriodics(const LunarSolarTerms& terms, double t, PeriodicState& state);

}  // namespace orbit
