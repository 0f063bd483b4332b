// SPDX-License-Identifier: GPL-2.0-or-later
// SGP4 orbit propagation from mean elements, with SDP4 for periods of 225 minutes or more: the
// reference's initl, sgp4init, sgp4 and gstime (its deep-space routines are in deep_space.cpp
// and resonance.cpp).
#include "orbit/sgp4.h"

#include <cmath>

#include "orbit/units.h"

namespace orbit {
namespace {

constexpr double kJulian1950 = 2433281.5;   // 1949 December 31 00:00 UT
constexpr double kDeepSpacePeriod = 225.0;  // minutes
constexpr double kTwoThirds = 2.0 / 3.0;
// Stands in for 1 + cos i at an inclination of 180 degrees, where it is zero.
constexpr double kTinyDivisor = 1.5e-12;

// What initl works out once from the element set for the rest of sgp4init.
struct EpochTerms {
  double eccsq, omeosq, rteosq, cosio, cosio2, sinio, ao, posq, rp, con42;
};

// initl: the mean motion of the elements is Kozai's, the model works with Brouwer's; the
// Greenwich sidereal time at epoch.
EpochTerms UndoKozai(Sgp4Orbit& orbit) {
  EpochTerms e{};
  e.eccsq = orbit.ecco * orbit.ecco;
  e.omeosq = 1.0 - e.eccsq;
  e.rteosq = std::sqrt(e.omeosq);
  e.cosio = std::cos(orbit.inclo);
  e.cosio2 = e.cosio * e.cosio;
  const double ak = std::pow(kXke / orbit.no, kTwoThirds);
  const double d1 = 0.75 * kJ2 * (3.0 * e.cosio2 - 1.0) / (e.rteosq * e.omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  orbit.no = orbit.no / (1.0 + del);

  e.ao = std::pow(kXke / orbit.no, kTwoThirds);
  e.sinio = std::sin(orbit.inclo);
  const double po = e.ao * e.omeosq;
  e.con42 = 1.0 - 5.0 * e.cosio2;
  orbit.con41 = -e.con42 - e.cosio2 - e.cosio2;
  e.posq = po * po;
  e.rp = e.ao * (1.0 - orbit.ecco);
  orbit.gsto = GreenwichSiderealTime(orbit.epochJulian);
  return e;
}

// sgp4init, its end: the drag terms that the full model carries up to the fourth power of time.
void SetDragPowers(double ao, double tsi, double sfour, Sgp4Orbit& o) {
  const double cc1sq = o.cc1 * o.cc1;
  o.d2 = 4.0 * ao * tsi * cc1sq;
  const double temp = o.d2 * tsi * o.cc1 / 3.0;
  o.d3 = (17.0 * ao + sfour) * temp;
  o.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * o.cc1;
  o.t3cof = o.d2 + 2.0 * cc1sq;
  o.t4cof = 0.25 * (3.0 * o.d3 + o.cc1 * (12.0 * o.d2 + 10.0 * cc1sq));
  o.t5cof = 0.2 * (3.0 * o.d4 + 12.0 * o.cc1 * o.d3 + 6.0 * o.d2 * o.d2 +
                   15.0 * cc1sq * (2.0 * o.d2 + cc1sq));
}

// xlcof, the long-period coefficient of sgp4init (and of sgp4 for deep-space orbits), with the
// divisor kept from zero at an inclination of 180 degrees.
double LongPeriodCoefficient(double sini, double cosi) {
  const double divisor = std::fabs(cosi + 1.0) > kTinyDivisor ? 1.0 + cosi : kTinyDivisor;
  return -0.25 * kJ3OverJ2 * sini * (3.0 + 5.0 * cosi) / divisor;
}

// sgp4init after initl: the near-Earth terms, then dscom and dsinit for a deep-space orbit.
void SetNearEarthTerms(const EpochTerms& e, Sgp4Orbit& o) {
  o.simplified = e.rp < 220.0 / kEarthRadiusKm + 1.0;
  // The density function's reference altitudes, 78 and 120 km, come lower for low perigees.
  double sfour = 78.0 / kEarthRadiusKm + 1.0;
  double qzms24 = std::pow((120.0 - 78.0) / kEarthRadiusKm, 4.0);
  const double perigee = (e.rp - 1.0) * kEarthRadiusKm;
  if (perigee < 156.0) {
    sfour = perigee < 98.0 ? 20.0 : perigee - 78.0;
    qzms24 = std::pow((120.0 - sfour) / kEarthRadiusKm, 4.0);
    sfour = sfour / kEarthRadiusKm + 1.0;
  }
  const double pinvsq = 1.0 / e.posq;
  const double tsi = 1.0 / (e.ao - sfour);
  o.eta = e.ao * o.ecco * tsi;
  const double etasq = o.eta * o.eta;
  const double eeta = o.ecco * o.eta;
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * o.no *
                     (e.ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * kJ2 * tsi / psisq * o.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  o.cc1 = o.bstar * cc2;
  double cc3 = 0.0;
  if (o.ecco > 1.0e-4) cc3 = -2.0 * coef * tsi * kJ3OverJ2 * o.no * e.sinio / o.ecco;
  o.x1mth2 = 1.0 - e.cosio2;
  o.cc4 = 2.0 * o.no * coef1 * e.ao * e.omeosq *
          (o.eta * (2.0 + 0.5 * etasq) + o.ecco * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (e.ao * psisq) *
               (-3.0 * o.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * o.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * o.argpo)));
  o.cc5 = 2.0 * coef1 * e.ao * e.omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  const double cosio4 = e.cosio2 * e.cosio2;
  const double temp1 = 1.5 * kJ2 * pinvsq * o.no;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * o.no;
  o.mdot = o.no + 0.5 * temp1 * e.rteosq * o.con41 +
           0.0625 * temp2 * e.rteosq * (13.0 - 78.0 * e.cosio2 + 137.0 * cosio4);
  o.argpdot = -0.5 * temp1 * e.con42 + 0.0625 * temp2 * (7.0 - 114.0 * e.cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * e.cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * e.cosio;
  o.nodedot =
      xhdot1 +
      (0.5 * temp2 * (4.0 - 19.0 * e.cosio2) + 2.0 * temp3 * (3.0 - 7.0 * e.cosio2)) * e.cosio;
  o.omgcof = o.bstar * cc3 * std::cos(o.argpo);
  o.xmcof = 0.0;
  if (o.ecco > 1.0e-4) o.xmcof = -kTwoThirds * coef * o.bstar / eeta;
  o.nodecf = 3.5 * e.omeosq * xhdot1 * o.cc1;
  o.t2cof = 1.5 * o.cc1;
  o.xlcof = LongPeriodCoefficient(e.sinio, e.cosio);
  o.aycof = -0.5 * kJ3OverJ2 * e.sinio;
  o.delmo = std::pow(1.0 + o.eta * std::cos(o.mo), 3.0);
  o.sinmao = std::sin(o.mo);
  o.x7thm1 = 7.0 * e.cosio2 - 1.0;

  if (kTwoPi / o.no >= kDeepSpacePeriod) {
    o.deepSpace = true;
    o.simplified = true;
    const DeepSpaceEpoch epoch = {o.epochJulian - kJulian1950,
                                  o.ecco,
                                  o.inclo,
                                  o.nodeo,
                                  o.argpo,
                                  o.mo,
                                  o.no,
                                  o.mdot,
                                  o.argpdot,
                                  o.nodedot,
                                  o.gsto};
    InitDeepSpace(epoch, o.deep);
  }
  if (!o.simplified) SetDragPowers(e.ao, tsi, sfour, o);
}

// Mean elements at t after the secular effects of gravity and drag.
struct Secular {
  MeanState mean;
  double tempa, tempe, templ;
};

// sgp4, its start: the secular gravity and drag, then dspace for a deep-space orbit.
Secular SecularUpdate(Sgp4Orbit& o, double t) {
  Secular s{};
  const double xmdf = o.mo + o.mdot * t;
  const double argpdf = o.argpo + o.argpdot * t;
  const double nodedf = o.nodeo + o.nodedot * t;
  const double t2 = t * t;
  s.mean = {o.ecco, o.inclo, nodedf + o.nodecf * t2, argpdf, xmdf, o.no};
  s.tempa = 1.0 - o.cc1 * t;
  s.tempe = o.bstar * o.cc4 * t;
  s.templ = o.t2cof * t2;
  if (!o.simplified) {
    const double delomg = o.omgcof * t;
    // Without drag (B* = 0, as every database record has it) xmcof is 0 and so is delm.
    double delm = 0.0;
    if (o.xmcof != 0.0) {
      const double cube = 1.0 + o.eta * std::cos(xmdf);
      delm = o.xmcof * (cube * cube * cube - o.delmo);
    }
    const double temp = delomg + delm;
    s.mean.mm = xmdf + temp;
    s.mean.argpm = argpdf - temp;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    s.tempa = s.tempa - o.d2 * t2 - o.d3 * t3 - o.d4 * t4;
    s.tempe = s.tempe + o.bstar * o.cc5 * (std::sin(s.mean.mm) - o.sinmao);
    s.templ = s.templ + o.t3cof * t3 + t4 * (o.t4cof + t * o.t5cof);
  }
  if (o.deepSpace) ApplyDeepSecular(o.deep, t, s.mean);
  return s;
}

// The elements that the short-period terms start from, after the long-period terms.
struct Osculating {
  PeriodicState p;
  double am, nm, sinip, cosip, aycof, xlcof;
};

// sgp4, to the long-period periodics: the drag on the mean motion, eccentricity and anomaly,
// the angles brought within two pi, then dpper for a deep-space orbit.
OrbitStatus ApplyDragAndPeriodics(Sgp4Orbit& o, double t, Osculating& out) {
  Secular s = SecularUpdate(o, t);
  MeanState& m = s.mean;
  if (m.nm <= 0.0) return OrbitStatus::meanMotionNotPositive;
  const double ratio = kXke / m.nm;
  out.am = std::cbrt(ratio * ratio) * s.tempa * s.tempa;
  out.nm = kXke / (out.am * std::sqrt(out.am));
  m.em = m.em - s.tempe;
  if (m.em >= 1.0 || m.em < -0.001) return OrbitStatus::eccentricityOutOfRange;
  if (m.em < 1.0e-6) m.em = 1.0e-6;
  m.mm = m.mm + o.no * s.templ;
  double xlm = m.mm + m.argpm + m.nodem;
  m.nodem = std::fmod(m.nodem, kTwoPi);
  m.argpm = std::fmod(m.argpm, kTwoPi);
  xlm = std::fmod(xlm, kTwoPi);
  m.mm = std::fmod(xlm - m.argpm - m.nodem, kTwoPi);

  out.p = {m.em, m.inclm, m.nodem, m.argpm, m.mm};
  out.aycof = o.aycof;
  out.xlcof = o.xlcof;
  if (o.deepSpace) {
    ApplyLunarSolarPeriodics(o.deep.periodic, t, out.p);
    if (out.p.inclp < 0.0) {
      out.p.inclp = -out.p.inclp;
      out.p.nodep = out.p.nodep + kPi;
      out.p.argpp = out.p.argpp - kPi;
    }
    if (out.p.ep < 0.0 || out.p.ep > 1.0) return OrbitStatus::eccentricityOutOfRange;
  }
  out.sinip = std::sin(out.p.inclp);
  out.cosip = std::cos(out.p.inclp);
  if (o.deepSpace) {
    out.aycof = -0.5 * kJ3OverJ2 * out.sinip;
    out.xlcof = LongPeriodCoefficient(out.sinip, out.cosip);
  }
  return OrbitStatus::ok;
}

// sgp4, Kepler's equation in the form of the model: a few Newton steps, each at most 0.95 rad.
void SolveKepler(double u, double axnl, double aynl, double& sineo1, double& coseo1) {
  double eo1 = u;
  double tem5 = 9999.9;
  for (int step = 1; std::fabs(tem5) >= 1.0e-12 && step <= 10; ++step) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
  }
}

}  // namespace

// gstime
double GreenwichSiderealTime(double julian) {
  const double tut1 = (julian - 2451545.0) / 36525.0;
  double seconds = -6.2e-6 * tut1 * tut1 * tut1 + 0.093104 * tut1 * tut1 +
                   (876600.0 * 3600.0 + 8640184.812866) * tut1 + 67310.54841;
  double angle = std::fmod(seconds * kDegree / 240.0, kTwoPi);
  if (angle < 0.0) angle += kTwoPi;
  return angle;
}

// sgp4init: the checks of the elements, initl, the near-Earth and deep-space terms, sgp4 at 0.
OrbitStatus InitOrbit(const MeanElements& elements, Sgp4Orbit& orbit) {
  orbit = Sgp4Orbit{};
  const double values[] = {elements.epochJulian, elements.meanMotion, elements.eccentricity,
                           elements.inclination, elements.raan,       elements.argPerigee,
                           elements.meanAnomaly, elements.bstar};
  for (double value : values) {
    if (!std::isfinite(value)) return OrbitStatus::notFinite;
  }
  if (!(elements.eccentricity >= 0.0 && elements.eccentricity < 1.0)) {
    return OrbitStatus::eccentricityOutOfRange;
  }
  if (!(elements.meanMotion > 0.0)) return OrbitStatus::meanMotionNotPositive;
  orbit.epochJulian = elements.epochJulian;
  orbit.ecco = elements.eccentricity;
  orbit.inclo = elements.inclination * kDegree;
  orbit.nodeo = elements.raan * kDegree;
  orbit.argpo = elements.argPerigee * kDegree;
  orbit.mo = elements.meanAnomaly * kDegree;
  orbit.no = elements.meanMotion * kTwoPi / kMinutesPerDay;
  orbit.bstar = elements.bstar;
  const EpochTerms terms = UndoKozai(orbit);
  SetNearEarthTerms(terms, orbit);
  TemeState atEpoch;
  return Propagate(orbit, 0.0, atEpoch);
}

// sgp4: the long-period periodics, Kepler's equation, the short-period periodics, then the
// position and velocity.
OrbitStatus Propagate(Sgp4Orbit& o, double t, TemeState& state) {
  Osculating x{};
  if (OrbitStatus status = ApplyDragAndPeriodics(o, t, x); status != OrbitStatus::ok) {
    return status;
  }
  const PeriodicState& p = x.p;
  const double axnl = p.ep * std::cos(p.argpp);
  double temp = 1.0 / (x.am * (1.0 - p.ep * p.ep));
  const double aynl = p.ep * std::sin(p.argpp) + temp * x.aycof;
  const double xl = p.mp + p.argpp + p.nodep + temp * x.xlcof * axnl;
  double sineo1 = 0, coseo1 = 0;
  SolveKepler(std::fmod(xl - p.nodep, kTwoPi), axnl, aynl, sineo1, coseo1);

  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = x.am * (1.0 - el2);
  if (pl < 0.0) return OrbitStatus::semiLatusNegative;
  const double rl = x.am * (1.0 - ecose);
  const double rdotl = std::sqrt(x.am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = x.am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = x.am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * kJ2 * temp;
  const double temp2 = temp1 * temp;

  double con41 = o.con41, x1mth2 = o.x1mth2, x7thm1 = o.x7thm1;
  if (o.deepSpace) {
    const double cosisq = x.cosip * x.cosip;
    con41 = 3.0 * cosisq - 1.0;
    x1mth2 = 1.0 - cosisq;
    x7thm1 = 7.0 * cosisq - 1.0;
  }
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  su = su - 0.25 * temp2 * x7thm1 * sin2u;
  const double xnode = p.nodep + 1.5 * temp2 * x.cosip * sin2u;
  const double xinc = p.inclp + 1.5 * temp2 * x.cosip * x.sinip * cos2u;
  const double mvt = rdotl - x.nm * temp1 * x1mth2 * sin2u / kXke;
  const double rvdot = rvdotl + x.nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / kXke;

  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  const double u[3] = {xmx * sinsu + cnod * cossu, xmy * sinsu + snod * cossu, sini * sinsu};
  const double v[3] = {xmx * cossu - cnod * sinsu, xmy * cossu - snod * sinsu, sini * cossu};
  const double kmPerSecond = kEarthRadiusKm * kXke / 60.0;
  for (int axis = 0; axis < 3; ++axis) {
    state.position[axis] = mrt * u[axis] * kEarthRadiusKm;
    state.velocity[axis] = (mvt * u[axis] + rvdot * v[axis]) * kmPerSecond;
  }
  if (mrt < 1.0) return OrbitStatus::decayed;
  return OrbitStatus::ok;
}

}  // namespace orbit
