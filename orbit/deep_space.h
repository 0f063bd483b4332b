// SPDX-License-Identifier: GPL-2.0-or-later
// The deep-space part of the orbit model (SDP4), for periods of 225 minutes or more: the
// reference's dscom, dpper, dsinit and dspace, each one function under its own name, its
// variables under the reference's names. The lunar and solar perturbations, and the resonances
// of 12-hour and 24-hour orbits with the Earth's gravity field, carried by an Euler-Maclaurin
// integrator in steps of 720 minutes.
#pragma once

namespace orbit {

// The deep-space members of the reference's element set record: dscom's lunar-solar periodic
// coefficients (the Sun's se2 to sh3, the Moon's ee2, e3 and xgh2 to xl4, the periodics at
// epoch peo to plo, the two bodies' mean anomalies zmol and zmos), dsinit's secular rates dedt to
// domdt, the resonance irez (0 none, 1 synchronous, 2 half-day) with its terms, and the place of
// the resonance integrator (atime minutes, longitude xli, mean motion xni).
struct DeepSpaceTerms {
  double e3 = 0, ee2 = 0, peo = 0, pgho = 0, pho = 0, pinco = 0, plo = 0;
  double se2 = 0, se3 = 0, sgh2 = 0, sgh3 = 0, sgh4 = 0, sh2 = 0, sh3 = 0, si2 = 0, si3 = 0;
  double sl2 = 0, sl3 = 0, sl4 = 0;
  double xgh2 = 0, xgh3 = 0, xgh4 = 0, xh2 = 0, xh3 = 0, xi2 = 0, xi3 = 0;
  double xl2 = 0, xl3 = 0, xl4 = 0, zmol = 0, zmos = 0;
  int irez = 0;
  double d2201 = 0, d2211 = 0, d3210 = 0, d3222 = 0, d4410 = 0, d4422 = 0;
  double d5220 = 0, d5232 = 0, d5421 = 0, d5433 = 0;
  double dedt = 0, didt = 0, dmdt = 0, dnodt = 0, domdt = 0;
  double del1 = 0, del2 = 0, del3 = 0, xfact = 0, xlamo = 0;
  double atime = 0, xli = 0, xni = 0;
};

// What dscom works out for dsinit: the angles at epoch, and the Sun's (ss1 to sz33) and the
// Moon's (s1 to z33) geometry against the orbit.
struct DscomTerms {
  double snodm = 0, cnodm = 0, sinim = 0, cosim = 0, sinomm = 0, cosomm = 0;
  double day = 0, em = 0, emsq = 0, gam = 0, rtemsq = 0, nm = 0;
  double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
  double ss1 = 0, ss2 = 0, ss3 = 0, ss4 = 0, ss5 = 0, ss6 = 0, ss7 = 0;
  double sz1 = 0, sz2 = 0, sz3 = 0, sz11 = 0, sz12 = 0, sz13 = 0;
  double sz21 = 0, sz22 = 0, sz23 = 0, sz31 = 0, sz32 = 0, sz33 = 0;
  double z1 = 0, z2 = 0, z3 = 0, z11 = 0, z12 = 0, z13 = 0;
  double z21 = 0, z22 = 0, z23 = 0, z31 = 0, z32 = 0, z33 = 0;
};

// dscom: the lunar and solar terms at epoch (days since 1949 December 31 00:00 UT) for the
// elements ep, argpp, inclp, nodep, np (radians, radians per minute), tc minutes after it; the
// periodic coefficients go into satrec, the rest into c.
void Dscom(double epoch, double ep, double argpp, double tc, double inclp, double nodep, double np,
           DscomTerms& c, DeepSpaceTerms& satrec);

// dpper: adds the lunar-solar periodics t minutes after the epoch to ep, inclp, nodep, argpp
// and mp. With init 'y' (the call from the set-up) nothing is added.
void Dpper(const DeepSpaceTerms& satrec, double t, double inclo, char init, double& ep,
           double& inclp, double& nodep, double& argpp, double& mp);

// dsinit: the secular rates from the Sun and the Moon, which resonance the orbit is in, its
// terms, and the integrator's start, from dscom's terms and the near-Earth rates at epoch; em,
// argpm, inclm, mm, nm and nodem are updated to t as the reference does.
void Dsinit(const DscomTerms& c, double t, double tc, double gsto, double mo, double mdot,
            double no, double nodeo, double nodedot, double xpidot, double argpo, double ecco,
            double eccsq, double& em, double& argpm, double& inclm, double& mm, double& nm,
            double& nodem, DeepSpaceTerms& satrec);

// dspace: adds the lunar-solar secular rates and, for a resonant orbit, the resonance effects
// t minutes after the epoch to the mean elements; the integrator keeps its place in satrec
// between calls, which only makes later calls cheaper.
void Dspace(DeepSpaceTerms& satrec, double argpo, double argpdot, double t, double tc, double gsto,
            double no, double& em, double& argpm, double& inclm, double& mm, double& nodem,
            double& dndt, double& nm);

}  // namespace orbit
