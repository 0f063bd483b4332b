// SPDX-License-Identifier: GPL-2.0-or-later
// The deep-space part of the orbit model (SDP4): the reference's dscom, dpper, and the lunar and
// solar halves of dsinit and dspace (their resonance halves are in resonance.cpp).
#include "orbit/deep_space.h"

#include <cmath>

#include "orbit/resonance.h"
#include "orbit/units.h"

namespace orbit {
namespace {

constexpr double kZes = 0.01675;     // eccentricity of the Sun's apparent orbit
constexpr double kZel = 0.05490;     // and of the Moon's
constexpr double kZns = 1.19459e-5;  // mean motions of the Sun and the Moon, rad/min
constexpr double kZnl = 1.5835218e-4;
// The Sun's direction (zcosgs, zsings, zcosis, zsinis) and the two bodies' strengths (c1ss,
// c1l) as dscom names them.
constexpr double kZcosgs = 0.1945905;
constexpr double kZsings = -0.98088458;
constexpr double kZcosis = 0.91744867;
constexpr double kZsinis = 0.39785416;
constexpr double kC1ss = 2.9864797e-6;
constexpr double kC1l = 4.7968065e-7;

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

// dscom, the body of its loop over the Sun (lsflg 1) and the Moon (lsflg 2).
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

// dscom: the Sun's and the Moon's terms at epoch; the periodic coefficients go into terms.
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

  const BodyDirection sun = {kZcosgs, kZsings, kZcosis, kZsinis, cnodm, snodm, kC1ss};
  const BodyDirection moon = {std::cos(zx),
                              std::sin(zx),
                              zcosil,
                              zsinil,
                              zcoshl * cnodm + zsinhl * snodm,
                              snodm * zcoshl - cnodm * zsinhl,
                              kC1l};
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
  return inclination < 5.2359877e-2 || inclination > kPi - 5.2359877e-2;
}

// dsinit, its first half: the secular rates from the Sun and the Moon.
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

}  // namespace

// dscom, then dsinit, as sgp4init calls them. The call of dpper between them changes nothing in
// the improved mode, whose periodics at epoch are not taken off later ones, and is left out.
void InitDeepSpace(const DeepSpaceEpoch& epoch, DeepSpace& deep) {
  deep = DeepSpace{};
  deep.epoch = epoch;
  const Geometry g = ComputeGeometry(epoch, deep.periodic);
  SetSecularRates(g, epoch.inclo, deep);

  InitResonance(epoch, g.angles.sinim, g.angles.cosim, deep);
}

// dspace, its first half: the lunar and solar secular rates; the resonance is its second.
void ApplyDeepSecular(DeepSpace& deep, double t, MeanState& mean) {
  mean.em += deep.dedt * t;
  mean.inclm += deep.didt * t;
  mean.argpm += deep.domdt * t;
  mean.nodem += deep.dnodt * t;
  mean.mm += deep.dmdt * t;
  if (deep.resonance != Resonance::none) IntegrateResonance(deep, t, mean);
}

// dpper: the Sun's terms, then the Moon's, then their sum applied.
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
  double alfdp = sinip * sinop;
  double betdp = sinip * cosop;
  const double dalf = ph * cosop + pinc * cosip * sinop;
  const double dbet = -ph * sinop + pinc * cosip * cosop;
  alfdp = alfdp + dalf;
  betdp = betdp + dbet;
  p.nodep = std::fmod(p.nodep, kTwoPi);
  double xls = p.mp + p.argpp + cosip * p.nodep;
  const double dls = pl + pgh - pinc * p.nodep * sinip;
  xls = xls + dls;
  const double xnoh = p.nodep;
  p.nodep = std::atan2(alfdp, betdp);
  if (std::fabs(xnoh - p.nodep) > kPi) {
    p.nodep += p.nodep < xnoh ? kTwoPi : -kTwoPi;
  }
  p.mp += pl;
  p.argpp = xls - p.mp - cosip * p.nodep;
}

}  // namespace orbit
