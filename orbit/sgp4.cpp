// SPDX-License-Identifier: GPL-2.0-or-later
// SGP4 orbit propagation from mean elements: the reference's initl, sgp4init, sgp4 and gstime,
// in its improved mode (its 'a' branches, the older sidereal time and angle wrapping, are
// left out), with dscom, dpper, dsinit and dspace in deep_space.cpp.
#include "orbit/sgp4.h"

#include <cmath>

#include "orbit/units.h"

namespace orbit {
namespace {

constexpr double pi = kPi;

// initl: the auxiliary epoch quantities, the mean motion with the Kozai correction undone,
// and the Greenwich sidereal time at epoch.
void Initl(double ecco, double epoch, double inclo, double no_kozai, char& method, double& ainv,
           double& ao, double& con41, double& con42, double& cosio, double& cosio2, double& eccsq,
           double& omeosq, double& posq, double& rp, double& rteosq, double& sinio, double& gsto,
           double& no_unkozai) {
  const double xke = Sgp4Orbit::xke;
  const double j2 = Sgp4Orbit::j2;
  double ak, d1, del, adel, po, x2o3;
  x2o3 = 2.0 / 3.0;

  /* ------------- calculate auxillary epoch quantities ---------- */
  eccsq = ecco * ecco;
  omeosq = 1.0 - eccsq;
  rteosq = std::sqrt(omeosq);
  cosio = std::cos(inclo);
  cosio2 = cosio * cosio;

  /* ------------------ un-kozai the mean motion ----------------- */
  ak = std::pow(xke / no_kozai, x2o3);
  d1 = 0.75 * j2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
  del = d1 / (ak * ak);
  adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  no_unkozai = no_kozai / (1.0 + del);

  ao = std::pow(xke / (no_unkozai), x2o3);
  sinio = std::sin(inclo);
  po = ao * omeosq;
  con42 = 1.0 - 5.0 * cosio2;
  con41 = -con42 - cosio2 - cosio2;
  ainv = 1.0 / ao;
  posq = po * po;
  rp = ao * (1.0 - ecco);
  method = 'n';

  gsto = GreenwichSiderealTime(epoch + 2433281.5);
}

// sgp4init: the near-Earth terms, dscom, dpper and dsinit for a deep-space orbit, then sgp4 at
// the epoch, whose error code it returns. satrec's other members are zero on entry. The
// reference's own outputs for its callers (a, alta, altp) are not kept: nothing reads them.
OrbitStatus Sgp4Init(double epoch, double xbstar, double xecco, double xargpo, double xinclo,
                     double xmo, double xno_kozai, double xnodeo, Sgp4Orbit& satrec) {
  /* --------------------- local variables ------------------------ */
  double ao, ainv, con42, cosio, sinio, cosio2, eccsq, omeosq, posq, rp, rteosq, cc1sq, cc2, cc3,
      coef, coef1, cosio4, em, eeta, etasq, argpm, nodem, inclm, mm, nm, perige, pinvsq, psisq,
      qzms24, sfour, ss, tc, temp, temp1, temp2, temp3, tsi, xpidot, xhdot1, qzms2t, qzms2ttemp,
      qzms24temp, delmotemp, x2o3;

  // sgp4fix divisor for divide by zero check on inclination
  // the old check used 1.0 + cos(pi-1.0e-9), but then compared it to
  // 1.5 e-12, so the threshold was changed to 1.5e-12 for consistency
  const double temp4 = 1.5e-12;

  satrec.bstar = xbstar;
  satrec.ecco = xecco;
  satrec.argpo = xargpo;
  satrec.inclo = xinclo;
  satrec.mo = xmo;
  satrec.no_kozai = xno_kozai;
  satrec.nodeo = xnodeo;

  /* ------------------------ earth constants ----------------------- */
  ss = 78.0 / satrec.radiusearthkm + 1.0;
  // sgp4fix use multiply for speed instead of pow
  qzms2ttemp = (120.0 - 78.0) / satrec.radiusearthkm;
  qzms2t = qzms2ttemp * qzms2ttemp * qzms2ttemp * qzms2ttemp;
  x2o3 = 2.0 / 3.0;

  satrec.init = 'y';
  satrec.t = 0.0;

  Initl(satrec.ecco, epoch, satrec.inclo, satrec.no_kozai, satrec.method, ainv, ao, satrec.con41,
        con42, cosio, cosio2, eccsq, omeosq, posq, rp, rteosq, sinio, satrec.gsto,
        satrec.no_unkozai);

  // sgp4fix remove this check as it is unnecessary
  // the mrt check in sgp4 handles decaying satellite cases even if the starting
  // condition is below the surface of te earth
  //     if (rp < 1.0)
  //       {
  //         printf("# *** satn%d epoch elts sub-orbital ***\n", satn);
  //         satrec.error = 5;
  //       }

  if ((omeosq >= 0.0) || (satrec.no_unkozai >= 0.0)) {
    satrec.isimp = 0;
    if (rp < (220.0 / satrec.radiusearthkm + 1.0)) satrec.isimp = 1;
    sfour = ss;
    qzms24 = qzms2t;
    perige = (rp - 1.0) * satrec.radiusearthkm;

    /* - for perigees below 156 km, s and qoms2t are altered - */
    if (perige < 156.0) {
      sfour = perige - 78.0;
      if (perige < 98.0) sfour = 20.0;
      // sgp4fix use multiply for speed instead of pow
      qzms24temp = (120.0 - sfour) / satrec.radiusearthkm;
      qzms24 = qzms24temp * qzms24temp * qzms24temp * qzms24temp;
      sfour = sfour / satrec.radiusearthkm + 1.0;
    }
    pinvsq = 1.0 / posq;

    tsi = 1.0 / (ao - sfour);
    satrec.eta = ao * satrec.ecco * tsi;
    etasq = satrec.eta * satrec.eta;
    eeta = satrec.ecco * satrec.eta;
    psisq = std::fabs(1.0 - etasq);
    coef = qzms24 * std::pow(tsi, 4.0);
    coef1 = coef / std::pow(psisq, 3.5);
    cc2 = coef1 * satrec.no_unkozai *
          (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
           0.375 * satrec.j2 * tsi / psisq * satrec.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
    satrec.cc1 = satrec.bstar * cc2;
    cc3 = 0.0;
    if (satrec.ecco > 1.0e-4)
      cc3 = -2.0 * coef * tsi * satrec.j3oj2 * satrec.no_unkozai * sinio / satrec.ecco;
    satrec.x1mth2 = 1.0 - cosio2;
    satrec.cc4 = 2.0 * satrec.no_unkozai * coef1 * ao * omeosq *
                 (satrec.eta * (2.0 + 0.5 * etasq) + satrec.ecco * (0.5 + 2.0 * etasq) -
                  satrec.j2 * tsi / (ao * psisq) *
                      (-3.0 * satrec.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                       0.75 * satrec.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                           std::cos(2.0 * satrec.argpo)));
    satrec.cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
    cosio4 = cosio2 * cosio2;
    temp1 = 1.5 * satrec.j2 * pinvsq * satrec.no_unkozai;
    temp2 = 0.5 * temp1 * satrec.j2 * pinvsq;
    temp3 = -0.46875 * satrec.j4 * pinvsq * pinvsq * satrec.no_unkozai;
    satrec.mdot = satrec.no_unkozai + 0.5 * temp1 * rteosq * satrec.con41 +
                  0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
    satrec.argpdot = -0.5 * temp1 * con42 +
                     0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
                     temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
    xhdot1 = -temp1 * cosio;
    satrec.nodedot =
        xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
    xpidot = satrec.argpdot + satrec.nodedot;
    satrec.omgcof = satrec.bstar * cc3 * std::cos(satrec.argpo);
    satrec.xmcof = 0.0;
    if (satrec.ecco > 1.0e-4) satrec.xmcof = -x2o3 * coef * satrec.bstar / eeta;
    satrec.nodecf = 3.5 * omeosq * xhdot1 * satrec.cc1;
    satrec.t2cof = 1.5 * satrec.cc1;
    // sgp4fix for divide by zero with xinco = 180 deg
    if (std::fabs(cosio + 1.0) > 1.5e-12)
      satrec.xlcof = -0.25 * satrec.j3oj2 * sinio * (3.0 + 5.0 * cosio) / (1.0 + cosio);
    else
      satrec.xlcof = -0.25 * satrec.j3oj2 * sinio * (3.0 + 5.0 * cosio) / temp4;
    satrec.aycof = -0.5 * satrec.j3oj2 * sinio;
    // sgp4fix use multiply for speed instead of pow
    delmotemp = 1.0 + satrec.eta * std::cos(satrec.mo);
    satrec.delmo = delmotemp * delmotemp * delmotemp;
    satrec.sinmao = std::sin(satrec.mo);
    satrec.x7thm1 = 7.0 * cosio2 - 1.0;

    /* --------------- deep space initialization ------------- */
    if ((2 * pi / satrec.no_unkozai) >= 225.0) {
      satrec.method = 'd';
      satrec.isimp = 1;
      tc = 0.0;
      inclm = satrec.inclo;

      // dscom's outputs that are not satrec's, snodm to z33, come back in c.
      DscomTerms c;
      Dscom(epoch, satrec.ecco, satrec.argpo, tc, satrec.inclo, satrec.nodeo, satrec.no_unkozai, c,
            satrec);
      em = c.em;
      nm = c.nm;
      Dpper(satrec, satrec.t, inclm, satrec.init, satrec.ecco, satrec.inclo, satrec.nodeo,
            satrec.argpo, satrec.mo);

      argpm = 0.0;
      nodem = 0.0;
      mm = 0.0;

      Dsinit(c, satrec.t, tc, satrec.gsto, satrec.mo, satrec.mdot, satrec.no_unkozai, satrec.nodeo,
             satrec.nodedot, xpidot, satrec.argpo, satrec.ecco, eccsq, em, argpm, inclm, mm, nm,
             nodem, satrec);
    }

    /* ----------- set variables if not deep space ----------- */
    if (satrec.isimp != 1) {
      cc1sq = satrec.cc1 * satrec.cc1;
      satrec.d2 = 4.0 * ao * tsi * cc1sq;
      temp = satrec.d2 * tsi * satrec.cc1 / 3.0;
      satrec.d3 = (17.0 * ao + sfour) * temp;
      satrec.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * satrec.cc1;
      satrec.t3cof = satrec.d2 + 2.0 * cc1sq;
      satrec.t4cof = 0.25 * (3.0 * satrec.d3 + satrec.cc1 * (12.0 * satrec.d2 + 10.0 * cc1sq));
      satrec.t5cof = 0.2 * (3.0 * satrec.d4 + 12.0 * satrec.cc1 * satrec.d3 +
                            6.0 * satrec.d2 * satrec.d2 + 15.0 * cc1sq * (2.0 * satrec.d2 + cc1sq));
    }
  }  // if omeosq = 0 ...

  /* finally propogate to zero epoch to initialize all others. */
  TemeState atEpoch;
  const OrbitStatus error = Propagate(satrec, 0.0, atEpoch);

  satrec.init = 'n';
  return error;
}

}  // namespace

// gstime
double GreenwichSiderealTime(double jdut1) {
  const double twopi = 2.0 * pi;
  const double deg2rad = pi / 180.0;
  double temp, tut1;

  tut1 = (jdut1 - 2451545.0) / 36525.0;
  temp = -6.2e-6 * tut1 * tut1 * tut1 + 0.093104 * tut1 * tut1 +
         (876600.0 * 3600 + 8640184.812866) * tut1 + 67310.54841;  // sec
  temp = std::fmod(temp * deg2rad / 240.0, twopi);  // 360/86400 = 1/240, to deg, to rad

  // ------------------------ check quadrants ---------------------
  if (temp < 0.0) temp += twopi;

  return temp;
}

// sgp4. The reference's singly averaged mean elements (am, em, im, Om, om, mm, nm), kept in its
// record for its callers, are not: nothing here reads them.
OrbitStatus Propagate(Sgp4Orbit& satrec, double tsince, TemeState& state) {
  double am, axnl, aynl, betal, cosim, cnod, cos2u,
      coseo1 = 0, cosi, cosip, cosisq, cossu, cosu, delm, delomg, em, ecose, el2, eo1, ep, esine,
      argpm, argpp, argpdf, pl, mrt = 0.0, mvt, rdotl, rl, rvdot, rvdotl, sinim, sin2u, sineo1 = 0,
      sini, sinip, sinsu, sinu, snod, su, t2, t3, t4, tem5, temp, temp1, temp2, tempa, tempe, templ,
      u, ux, uy, uz, vx, vy, vz, inclm, mm, nm, nodem, xinc, xincp, xl, xlm, mp, xmdf, xmx, xmy,
      nodedf, xnode, nodep, tc, dndt, twopi, x2o3, vkmpersec, delmtemp;
  int ktr;

  /* ------------------ set mathematical constants --------------- */
  // sgp4fix divisor for divide by zero check on inclination
  // the old check used 1.0 + cos(pi-1.0e-9), but then compared it to
  // 1.5 e-12, so the threshold was changed to 1.5e-12 for consistency
  const double temp4 = 1.5e-12;
  twopi = 2.0 * pi;
  x2o3 = 2.0 / 3.0;
  vkmpersec = satrec.radiusearthkm * satrec.xke / 60.0;

  /* ---------------- the time of this propagation --------------- */
  satrec.t = tsince;

  /* ------- update for secular gravity and atmospheric drag ----- */
  xmdf = satrec.mo + satrec.mdot * satrec.t;
  argpdf = satrec.argpo + satrec.argpdot * satrec.t;
  nodedf = satrec.nodeo + satrec.nodedot * satrec.t;
  argpm = argpdf;
  mm = xmdf;
  t2 = satrec.t * satrec.t;
  nodem = nodedf + satrec.nodecf * t2;
  tempa = 1.0 - satrec.cc1 * satrec.t;
  tempe = satrec.bstar * satrec.cc4 * satrec.t;
  templ = satrec.t2cof * t2;

  if (satrec.isimp != 1) {
    delomg = satrec.omgcof * satrec.t;
    // sgp4fix use mutliply for speed instead of pow
    delmtemp = 1.0 + satrec.eta * std::cos(xmdf);
    delm = satrec.xmcof * (delmtemp * delmtemp * delmtemp - satrec.delmo);
    temp = delomg + delm;
    mm = xmdf + temp;
    argpm = argpdf - temp;
    t3 = t2 * satrec.t;
    t4 = t3 * satrec.t;
    tempa = tempa - satrec.d2 * t2 - satrec.d3 * t3 - satrec.d4 * t4;
    tempe = tempe + satrec.bstar * satrec.cc5 * (std::sin(mm) - satrec.sinmao);
    templ = templ + satrec.t3cof * t3 + t4 * (satrec.t4cof + satrec.t * satrec.t5cof);
  }

  nm = satrec.no_unkozai;
  em = satrec.ecco;
  inclm = satrec.inclo;
  if (satrec.method == 'd') {
    tc = satrec.t;
    Dspace(satrec, satrec.argpo, satrec.argpdot, satrec.t, tc, satrec.gsto, satrec.no_unkozai, em,
           argpm, inclm, mm, nodem, dndt, nm);
  }  // if method = d

  if (nm <= 0.0) {
    return OrbitStatus::meanMotion;
  }
  am = std::pow((satrec.xke / nm), x2o3) * tempa * tempa;
  nm = satrec.xke / std::pow(am, 1.5);
  em = em - tempe;

  // fix tolerance for error recognition
  // sgp4fix am is fixed from the previous nm check
  if ((em >= 1.0) || (em < -0.001) /* || (am < 0.95)*/) {
    return OrbitStatus::meanElements;
  }
  // sgp4fix fix tolerance to avoid a divide by zero
  if (em < 1.0e-6) em = 1.0e-6;
  mm = mm + satrec.no_unkozai * templ;
  xlm = mm + argpm + nodem;

  nodem = std::fmod(nodem, twopi);
  argpm = std::fmod(argpm, twopi);
  xlm = std::fmod(xlm, twopi);
  mm = std::fmod(xlm - argpm - nodem, twopi);

  /* ----------------- compute extra mean quantities ------------- */
  sinim = std::sin(inclm);
  cosim = std::cos(inclm);

  /* -------------------- add lunar-solar periodics -------------- */
  ep = em;
  xincp = inclm;
  argpp = argpm;
  nodep = nodem;
  mp = mm;
  sinip = sinim;
  cosip = cosim;
  if (satrec.method == 'd') {
    Dpper(satrec, satrec.t, satrec.inclo, 'n', ep, xincp, nodep, argpp, mp);
    if (xincp < 0.0) {
      xincp = -xincp;
      nodep = nodep + pi;
      argpp = argpp - pi;
    }
    if ((ep < 0.0) || (ep > 1.0)) {
      return OrbitStatus::perturbedElements;
    }
  }  // if method = d

  /* -------------------- long period periodics ------------------ */
  if (satrec.method == 'd') {
    sinip = std::sin(xincp);
    cosip = std::cos(xincp);
    satrec.aycof = -0.5 * satrec.j3oj2 * sinip;
    // sgp4fix for divide by zero for xincp = 180 deg
    if (std::fabs(cosip + 1.0) > 1.5e-12)
      satrec.xlcof = -0.25 * satrec.j3oj2 * sinip * (3.0 + 5.0 * cosip) / (1.0 + cosip);
    else
      satrec.xlcof = -0.25 * satrec.j3oj2 * sinip * (3.0 + 5.0 * cosip) / temp4;
  }
  axnl = ep * std::cos(argpp);
  temp = 1.0 / (am * (1.0 - ep * ep));
  aynl = ep * std::sin(argpp) + temp * satrec.aycof;
  xl = mp + argpp + nodep + temp * satrec.xlcof * axnl;

  /* --------------------- solve kepler's equation --------------- */
  u = std::fmod(xl - nodep, twopi);
  eo1 = u;
  tem5 = 9999.9;
  ktr = 1;
  //   sgp4fix for kepler iteration
  //   the following iteration needs better limits on corrections
  while ((std::fabs(tem5) >= 1.0e-12) && (ktr <= 10)) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    tem5 = 1.0 - coseo1 * axnl - sineo1 * aynl;
    tem5 = (u - aynl * coseo1 + axnl * sineo1 - eo1) / tem5;
    if (std::fabs(tem5) >= 0.95) tem5 = tem5 > 0.0 ? 0.95 : -0.95;
    eo1 = eo1 + tem5;
    ktr = ktr + 1;
  }

  /* ------------- short period preliminary quantities ----------- */
  ecose = axnl * coseo1 + aynl * sineo1;
  esine = axnl * sineo1 - aynl * coseo1;
  el2 = axnl * axnl + aynl * aynl;
  pl = am * (1.0 - el2);
  if (pl < 0.0) {
    return OrbitStatus::semiLatusRectum;
  } else {
    rl = am * (1.0 - ecose);
    rdotl = std::sqrt(am) * esine / rl;
    rvdotl = std::sqrt(pl) / rl;
    betal = std::sqrt(1.0 - el2);
    temp = esine / (1.0 + betal);
    sinu = am / rl * (sineo1 - aynl - axnl * temp);
    cosu = am / rl * (coseo1 - axnl + aynl * temp);
    su = std::atan2(sinu, cosu);
    sin2u = (cosu + cosu) * sinu;
    cos2u = 1.0 - 2.0 * sinu * sinu;
    temp = 1.0 / pl;
    temp1 = 0.5 * satrec.j2 * temp;
    temp2 = temp1 * temp;

    /* -------------- update for short period periodics ------------ */
    if (satrec.method == 'd') {
      cosisq = cosip * cosip;
      satrec.con41 = 3.0 * cosisq - 1.0;
      satrec.x1mth2 = 1.0 - cosisq;
      satrec.x7thm1 = 7.0 * cosisq - 1.0;
    }
    mrt = rl * (1.0 - 1.5 * temp2 * betal * satrec.con41) + 0.5 * temp1 * satrec.x1mth2 * cos2u;
    su = su - 0.25 * temp2 * satrec.x7thm1 * sin2u;
    xnode = nodep + 1.5 * temp2 * cosip * sin2u;
    xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
    mvt = rdotl - nm * temp1 * satrec.x1mth2 * sin2u / satrec.xke;
    rvdot = rvdotl + nm * temp1 * (satrec.x1mth2 * cos2u + 1.5 * satrec.con41) / satrec.xke;

    /* --------------------- orientation vectors ------------------- */
    sinsu = std::sin(su);
    cossu = std::cos(su);
    snod = std::sin(xnode);
    cnod = std::cos(xnode);
    sini = std::sin(xinc);
    cosi = std::cos(xinc);
    xmx = -snod * cosi;
    xmy = cnod * cosi;
    ux = xmx * sinsu + cnod * cossu;
    uy = xmy * sinsu + snod * cossu;
    uz = sini * sinsu;
    vx = xmx * cossu - cnod * sinsu;
    vy = xmy * cossu - snod * sinsu;
    vz = sini * cossu;

    /* --------- position and velocity (in km and km/sec) ---------- */
    state.position[0] = (mrt * ux) * satrec.radiusearthkm;
    state.position[1] = (mrt * uy) * satrec.radiusearthkm;
    state.position[2] = (mrt * uz) * satrec.radiusearthkm;
    state.velocity[0] = (mvt * ux + rvdot * vx) * vkmpersec;
    state.velocity[1] = (mvt * uy + rvdot * vy) * vkmpersec;
    state.velocity[2] = (mvt * uz + rvdot * vz) * vkmpersec;
  }  // if pl > 0

  // sgp4fix for decaying satellites
  if (mrt < 1.0) {
    return OrbitStatus::decayed;
  }

  return OrbitStatus::ok;
}

// twoline2rv's conversions of the elements to the model's units, then sgp4init. The checks
// before it are this port's: with such numbers the reference computes on without an error.
OrbitStatus InitOrbit(const MeanElements& elements, Sgp4Orbit& satrec) {
  satrec = Sgp4Orbit{};
  const double values[] = {elements.epochJulian, elements.meanMotion, elements.eccentricity,
                           elements.inclination, elements.raan,       elements.argPerigee,
                           elements.meanAnomaly, elements.bstar};
  for (double value : values) {
    if (!std::isfinite(value)) return OrbitStatus::notFinite;
  }
  if (!(elements.eccentricity >= 0.0 && elements.eccentricity < 1.0)) {
    return OrbitStatus::meanElements;
  }
  if (!(elements.meanMotion > 0.0)) return OrbitStatus::meanMotion;
  const double deg2rad = pi / 180.0;
  const double xpdotp = 1440.0 / (2.0 * pi);  // 229.1831180523293
  satrec.epochJulian = elements.epochJulian;
  return Sgp4Init(elements.epochJulian - 2433281.5, elements.bstar, elements.eccentricity,
                  elements.argPerigee * deg2rad, elements.inclination * deg2rad,
                  elements.meanAnomaly * deg2rad, elements.meanMotion / xpdotp,
                  elements.raan * deg2rad, satrec);
}

}  // namespace orbit
