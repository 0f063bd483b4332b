// SPDX-License-Identifier: GPL-2.0-or-later
// The deep-space part of the orbit model (SDP4): lunar and solar perturbations, resonances.
#include "orbit/deep_space.h"

#include <cmath>
#include <numbers>

#include "orbit/wgs72.h"

namespace orbit {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kZes = 0.01675;     // eccentricity of the Sun's apparent orbit
constexpr double kZel = 0.05490;     // and of the Moon's
constexpr double kZns = 1.19459e-5;  // mean motions of the Sun and the Moon, rad/min
constexpr double kZnl = 1.5835218e-4;
constexpr double kEarthRate = 4.37526908801129966e-3;  // Earth's rotation, rad/min

// One body's (the Sun's or the Moon's) geometry against the orbit at epoch.
struct BodyTerms {
  double s1, s2, s3, s4, s5, s6, s7;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

struct BodyDirection {
  double cosg, sing, cosi, sini, cosh, sinh, cc;
};

struct EpochAngles {
  double em, emsq, betasq, rtemsq, sinim, cosim, sinomm, cosomm, xnoi;
};

BodyTerms ComputeBodyTerms(const BodyDirection& d, const EpochAngles& a) {
  const double a1 = d.cosg * d.cosh + d.sing * d.cosi * d.sinh;
  const double a3 = -d.sing * d.cosh + d.cosg * d.cosi * d.sinh;
  const double a7 = -d.cosg * d.sinh + d.sing * d.cosi * d.cosh;
  const double a8 = d.sing * d.sini;
  const double a9 = d.sing * d.sinh + d.cosg * d.cosi * d.cosh;
  const double a10 = d.cosg * d.sini;
  const double a2 = a.cosim * a7 + a.sinim * a8;
  const double a4 = a.cosim * a9 + a.sinim * a10;
  const double a5 = -a.sinim * a7 + a.cosim * a8;
  const double a6 = -a.sinim * a9 + a.cosim * a10;

  const double x1 = a1 * a.cosomm + a2 * a.sinomm;
  const double x2 = a3 * a.cosomm + a4 * a.sinomm;
  const double x3 = -a1 * a.sinomm + a2 * a.cosomm;
  const double x4 = -a3 * a.sinomm + a4 * a.cosomm;
  const double x5 = a5 * a.sinomm;
  const double x6 = a6 * a.sinomm;
  const double x7 = a5 * a.cosomm;
  const double x8 = a6 * a.cosomm;

  BodyTerms b{};
  const double emsq = a.emsq;
  b.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
  b.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
  b.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
  b.z1 = 3.0 * (a1 * a1 + a2 * a2) + b.z31 * emsq;
  b.z2 = 6.0 * (a1 * a3 + a2 * a4) + b.z32 * emsq;
  b.z3 = 3.0 * (a3 * a3 + a4 * a4) + b.z33 * emsq;
  b.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
  b.z12 =
      -6.0 * (a1 * a6 + a3 * a5) + emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
  b.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
  b.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
  b.z22 =
      6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
  b.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
  b.z1 = b.z1 + b.z1 + a.betasq * b.z31;
  b.z2 = b.z2 + b.z2 + a.betasq * b.z32;
  b.z3 = b.z3 + b.z3 + a.betasq * b.z33;
  b.s3 = d.cc * a.xnoi;
  b.s2 = -0.5 * b.s3 / a.rtemsq;
  b.s4 = b.s3 * a.rtemsq;
  b.s1 = -15.0 * a.em * b.s4;
  b.s5 = x1 * x3 + x2 * x4;
  b.s6 = x2 * x3 + x1 * x4;
  b.s7 = x2 * x4 - x1 * x3;
  return b;
}

struct Geometry {
  EpochAngles angles;
  BodyTerms sun, moon;
  double day, gam;
};

// The Sun's and the Moon's terms at epoch; the periodic coefficients go into terms.
Geometry ComputeGeometry(const DeepSpaceEpoch& e, LunarSolarTerms& terms) {
  Geometry g{};
  EpochAngles& a = g.angles;
  a.em = e.ecco;
  a.emsq = a.em * a.em;
  a.betasq = 1.0 - a.emsq;
  a.rtemsq = std::sqrt(a.betasq);
  a.sinim = std::sin(e.inclo);
  a.cosim = std::cos(e.inclo);
  a.sinomm = std::sin(e.argpo);
  a.cosomm = std::cos(e.argpo);
  a.xnoi = 1.0 / e.no;
  const double snodm = std::sin(e.nodeo);
  const double cnodm = std::cos(e.nodeo);

  g.day = e.epoch + 18261.5;
  const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * g.day, kTwoPi);
  const double stem = std::sin(xnodce);
  const double ctem = std::cos(xnodce);
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  g.gam = 5.8351514 + 0.0019443680 * g.day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  zx = g.gam + std::atan2(zx, zy) - xnodce;

  const BodyDirection sun = {0.1945905, -0.98088458, 0.91744867,  0.39785416,
                             cnodm,     snodm,       2.9864797e-6};
  const BodyDirection moon = {std::cos(zx),
                              std::sin(zx),
                              zcosil,
                              zsinil,
                              zcoshl * cnodm + zsinhl * snodm,
                              snodm * zcoshl - cnodm * zsinhl,
                              4.7968065e-7};
  g.sun = ComputeBodyTerms(sun, a);
  g.moon = ComputeBodyTerms(moon, a);

  const BodyTerms& s = g.sun;
  const BodyTerms& m = g.moon;
  terms.zmol = std::fmod(4.7199672 + 0.22997150 * g.day - g.gam, kTwoPi);
  terms.zmos = std::fmod(6.2565837 + 0.017201977 * g.day, kTwoPi);
  terms.se2 = 2.0 * s.s1 * s.s6;
  terms.se3 = 2.0 * s.s1 * s.s7;
  terms.si2 = 2.0 * s.s2 * s.z12;
  terms.si3 = 2.0 * s.s2 * (s.z13 - s.z11);
  terms.sl2 = -2.0 * s.s3 * s.z2;
  terms.sl3 = -2.0 * s.s3 * (s.z3 - s.z1);
  terms.sl4 = -2.0 * s.s3 * (-21.0 - 9.0 * a.emsq) * kZes;
  terms.sgh2 = 2.0 * s.s4 * s.z32;
  terms.sgh3 = 2.0 * s.s4 * (s.z33 - s.z31);
  terms.sgh4 = -18.0 * s.s4 * kZes;
  terms.sh2 = -2.0 * s.s2 * s.z22;
  terms.sh3 = -2.0 * s.s2 * (s.z23 - s.z21);
  terms.ee2 = 2.0 * m.s1 * m.s6;
  terms.e3 = 2.0 * m.s1 * m.s7;
  terms.xi2 = 2.0 * m.s2 * m.z12;
  terms.xi3 = 2.0 * m.s2 * (m.z13 - m.z11);
  terms.xl2 = -2.0 * m.s3 * m.z2;
  terms.xl3 = -2.0 * m.s3 * (m.z3 - m.z1);
  terms.xl4 = -2.0 * m.s3 * (-21.0 - 9.0 * a.emsq) * kZel;
  terms.xgh2 = 2.0 * m.s4 * m.z32;
  terms.xgh3 = 2.0 * m.s4 * (m.z33 - m.z31);
  terms.xgh4 = -18.0 * m.s4 * kZel;
  terms.xh2 = -2.0 * m.s2 * m.z22;
  terms.xh3 = -2.0 * m.s2 * (m.z23 - m.z21);
  return g;
}

// An inclination within 3 degrees of 0 or 180 has no node rate from the Sun or the Moon.
bool NearEquatorial(double inclination) {
  return inclination < 5.2359877e-2 || inclination > std::numbers::pi - 5.2359877e-2;
}

void SetSecularRates(const Geometry& g, double inclo, DeepSpace& deep) {
  const EpochAngles& a = g.angles;
  const BodyTerms& s = g.sun;
  const BodyTerms& m = g.moon;
  const double ses = s.s1 * kZns * s.s5;
  const double sis = s.s2 * kZns * (s.z11 + s.z13);
  const double sls = -kZns * s.s3 * (s.z1 + s.z3 - 14.0 - 6.0 * a.emsq);
  const double sghs = s.s4 * kZns * (s.z31 + s.z33 - 6.0);
  double shs = -kZns * s.s2 * (s.z21 + s.z23);
  if (NearEquatorial(inclo)) shs = 0.0;
  if (a.sinim != 0.0) shs = shs / a.sinim;
  const double sgs = sghs - a.cosim * shs;

  deep.dedt = ses + m.s1 * kZnl * m.s5;
  deep.didt = sis + m.s2 * kZnl * (m.z11 + m.z13);
  deep.dmdt = sls - kZnl * m.s3 * (m.z1 + m.z3 - 14.0 - 6.0 * a.emsq);
  const double sghl = m.s4 * kZnl * (m.z31 + m.z33 - 6.0);
  double shll = -kZnl * m.s2 * (m.z21 + m.z23);
  if (NearEquatorial(inclo)) shll = 0.0;
  deep.domdt = sgs + sghl;
  deep.dnodt = shs;
  if (a.sinim != 0.0) {
    deep.domdt = deep.domdt - a.cosim / a.sinim * shll;
    deep.dnodt = deep.dnodt + shll / a.sinim;
  }
}

struct HalfDayFunctions {
  double g201, g211, g310, g322, g410, g422, g520, g521, g532, g533;
};

HalfDayFunctions HalfDayEccentricityFunctions(double em) {
  const double emsq = em * em;
  const double eoc = em * emsq;
  HalfDayFunctions g{};
  g.g201 = -0.306 - (em - 0.64) * 0.440;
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

void InitHalfDay(const DeepSpaceEpoch& e, const EpochAngles& a, double aonv, double theta,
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
  double temp1 = 3.0 * xno2 * ainv2;
  double temp = temp1 * 1.7891679e-6;
  deep.d2201 = temp * f220 * g.g201;
  deep.d2211 = temp * f221 * g.g211;
  temp1 = temp1 * aonv;
  temp = temp1 * 3.7393792e-7;
  deep.d3210 = temp * f321 * g.g310;
  deep.d3222 = temp * f322 * g.g322;
  temp1 = temp1 * aonv;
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
  deep.xlamo = std::fmod(e.mo + e.nodeo + e.nodeo - theta - theta, kTwoPi);
  deep.xfact = e.mdot + deep.dmdt + 2.0 * (e.nodedot + deep.dnodt - kEarthRate) - e.no;
}

void InitSynchronous(const DeepSpaceEpoch& e, const EpochAngles& a, double aonv, double theta,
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
  deep.del2 = 2.0 * del1 * f220 * g200 * 1.7891679e-6;
  deep.del3 = 3.0 * del1 * f330 * g300 * 2.2123015e-7 * aonv;
  deep.del1 = del1 * f311 * g310 * 2.1460748e-6 * aonv;
  deep.xlamo = std::fmod(e.mo + e.nodeo + e.argpo - theta, kTwoPi);
  deep.xfact =
      e.mdot + (e.argpdot + e.nodedot) - kEarthRate + deep.dmdt + deep.domdt + deep.dnodt - e.no;
}

struct Rates {
  double xndt, xnddt, xldot;
};

// The derivatives of the resonance integrator at its current place.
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
  r.xnddt = r.xnddt * r.xldot;
  return r;
}

}  // namespace

void InitDeepSpace(const DeepSpaceEpoch& epoch, DeepSpace& deep) {
  deep = DeepSpace{};
  deep.epoch = epoch;
  const Geometry g = ComputeGeometry(epoch, deep.periodic);
  SetSecularRates(g, epoch.inclo, deep);

  const double nm = epoch.no;
  const double em = epoch.ecco;
  if (nm < 0.0052359877 && nm > 0.0034906585) deep.resonance = Resonance::synchronous;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) deep.resonance = Resonance::halfDay;
  if (deep.resonance == Resonance::none) return;

  const double theta = std::fmod(epoch.gsto, kTwoPi);
  const double aonv = std::pow(nm / kXke, 2.0 / 3.0);
  if (deep.resonance == Resonance::halfDay) {
    InitHalfDay(epoch, g.angles, aonv, theta, deep);
  } else {
    InitSynchronous(epoch, g.angles, aonv, theta, deep);
  }
  deep.xli = deep.xlamo;
  deep.xni = epoch.no;
  deep.atime = 0.0;
}

void ApplyDeepSecular(DeepSpace& deep, double t, MeanState& mean) {
  const double theta = std::fmod(deep.epoch.gsto + t * kEarthRate, kTwoPi);
  mean.em += deep.dedt * t;
  mean.inclm += deep.didt * t;
  mean.argpm += deep.domdt * t;
  mean.nodem += deep.dnodt * t;
  mean.mm += deep.dmdt * t;
  if (deep.resonance == Resonance::none) return;

  // Euler-Maclaurin steps of 720 minutes from the epoch towards t; the integrator starts
  // again from the epoch when t lies on the other side of it or behind its current place.
  constexpr double kStep = 720.0;
  constexpr double kStep2 = 259200.0;  // kStep squared, halved
  if (deep.atime == 0.0 || t * deep.atime <= 0.0 || std::fabs(t) < std::fabs(deep.atime)) {
    deep.atime = 0.0;
    deep.xni = deep.epoch.no;
    deep.xli = deep.xlamo;
  }
  const double delt = t > 0.0 ? kStep : -kStep;
  Rates r = ResonanceRates(deep);
  while (std::fabs(t - deep.atime) >= kStep) {
    deep.xli = deep.xli + r.xldot * delt + r.xndt * kStep2;
    deep.xni = deep.xni + r.xndt * delt + r.xnddt * kStep2;
    deep.atime = deep.atime + delt;
    r = ResonanceRates(deep);
  }
  const double ft = t - deep.atime;
  mean.nm = deep.xni + r.xndt * ft + r.xnddt * ft * ft * 0.5;
  const double xl = deep.xli + r.xldot * ft + r.xndt * ft * ft * 0.5;
  if (deep.resonance == Resonance::halfDay) {
    mean.mm = xl - 2.0 * mean.nodem + 2.0 * theta;
  } else {
    mean.mm = xl - mean.nodem - mean.argpm + theta;
  }
}

void ApplyLunarSolarPeriodics(const LunarSolarTerms& s, double t, PeriodicState& p) {
  double zm = s.zmos + kZns * t;
  double zf = zm + 2.0 * kZes * std::sin(zm);
  double sinzf = std::sin(zf);
  double f2 = 0.5 * sinzf * sinzf - 0.25;
  double f3 = -0.5 * sinzf * std::cos(zf);
  const double ses = s.se2 * f2 + s.se3 * f3;
  const double sis = s.si2 * f2 + s.si3 * f3;
  const double sls = s.sl2 * f2 + s.sl3 * f3 + s.sl4 * sinzf;
  const double sghs = s.sgh2 * f2 + s.sgh3 * f3 + s.sgh4 * sinzf;
  const double shs = s.sh2 * f2 + s.sh3 * f3;
  zm = s.zmol + kZnl * t;
  zf = zm + 2.0 * kZel * std::sin(zm);
  sinzf = std::sin(zf);
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * std::cos(zf);
  const double sel = s.ee2 * f2 + s.e3 * f3;
  const double sil = s.xi2 * f2 + s.xi3 * f3;
  const double sll = s.xl2 * f2 + s.xl3 * f3 + s.xl4 * sinzf;
  const double sghl = s.xgh2 * f2 + s.xgh3 * f3 + s.xgh4 * sinzf;
  const double shll = s.xh2 * f2 + s.xh3 * f3;
  const double pe = ses + sel;
  const double pinc = sis + sil;
  const double pl = sls + sll;
  double pgh = sghs + sghl;
  double ph = shs + shll;

  p.inclp += pinc;
  p.ep += pe;
  const double sinip = std::sin(p.inclp);
  const double cosip = std::cos(p.inclp);
  // Below 0.2 rad of perturbed inclination the periodics are applied with Lyddane's
  // modification, which stays finite where the node is ill defined.
  if (p.inclp >= 0.2) {
    ph = ph / sinip;
    pgh = pgh - cosip * ph;
    p.argpp += pgh;
    p.nodep += ph;
    p.mp += pl;
    return;
  }
  const double sinop = std::sin(p.nodep);
  const double cosop = std::cos(p.nodep);
  const double alfdp = sinip * sinop + (ph * cosop + pinc * cosip * sinop);
  const double betdp = sinip * cosop + (-ph * sinop + pinc * cosip * cosop);
  p.nodep = std::fmod(p.nodep, kTwoPi);
  double xls = p.mp + p.argpp + cosip * p.nodep;
  const double dls = pl + pgh - pinc * p.nodep * sinip;
  xls = xls + dls;
  const double xnoh = p.nodep;
  p.nodep = std::atan2(alfdp, betdp);
  if (std::fabs(xnoh - p.nodep) > std::numbers::pi) {
    p.nodep += p.nodep < xnoh ? kTwoPi : -kTwoPi;
  }
  p.mp += pl;
  p.argpp = xls - p.mp - cosip * p.nodep;
}

}  // namespace orbit
