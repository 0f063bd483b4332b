// SPDX-License-Identifier: GPL-2.0-or-later
// The deep-space part of the orbit model (SDP4): the reference's dscom, dpper, dsinit and
// dspace, in its improved mode (its 'a' branches, the older angle wrapping, are left out).
#include "orbit/deep_space.h"

#include <cmath>

#include "orbit/units.h"
#include "orbit/wgs72.h"

namespace orbit {
namespace {

constexpr double pi = kPi;

}  // namespace

// dscom: deep space common terms, of the Sun (the first pass of its loop, lsflg 1) and of the
// Moon (the second).
void Dscom(double epoch, double ep, double argpp, double tc, double inclp, double nodep, double np,
           DscomTerms& c, DeepSpaceTerms& satrec) {
  /* -------------------------- constants ------------------------- */
  const double zes = 0.01675;
  // zes and zel, the eccentricities of the Sun's and the Moon's orbits, stand here and again in
  // Dpper. The sine coefficients built below with one copy are applied there with the other, so a
  // change must reach both functions.
  const double zel = 0.05490;
  const double c1ss = 2.9864797e-6;
  const double c1l = 4.7968065e-7;
  const double zsinis = 0.39785416;
  const double zcosis = 0.91744867;
  const double zcosgs = 0.1945905;
  const double zsings = -0.98088458;
  const double twopi = 2.0 * pi;

  // The reference's output parameters.
  double &snodm = c.snodm, &cnodm = c.cnodm, &sinim = c.sinim, &cosim = c.cosim;
  double &sinomm = c.sinomm, &cosomm = c.cosomm, &day = c.day, &em = c.em, &emsq = c.emsq;
  double &gam = c.gam, &rtemsq = c.rtemsq, &nm = c.nm;
  double &s1 = c.s1, &s2 = c.s2, &s3 = c.s3, &s4 = c.s4, &s5 = c.s5, &s6 = c.s6, &s7 = c.s7;
  double &ss1 = c.ss1, &ss2 = c.ss2, &ss3 = c.ss3, &ss4 = c.ss4, &ss5 = c.ss5, &ss6 = c.ss6;
  double &ss7 = c.ss7, &sz1 = c.sz1, &sz2 = c.sz2, &sz3 = c.sz3, &sz11 = c.sz11;
  double &sz12 = c.sz12, &sz13 = c.sz13, &sz21 = c.sz21, &sz22 = c.sz22, &sz23 = c.sz23;
  double &sz31 = c.sz31, &sz32 = c.sz32, &sz33 = c.sz33;
  double &z1 = c.z1, &z2 = c.z2, &z3 = c.z3, &z11 = c.z11, &z12 = c.z12, &z13 = c.z13;
  double &z21 = c.z21, &z22 = c.z22, &z23 = c.z23, &z31 = c.z31, &z32 = c.z32, &z33 = c.z33;
  double &e3 = satrec.e3, &ee2 = satrec.ee2, &peo = satrec.peo, &pgho = satrec.pgho;
  double &pho = satrec.pho, &pinco = satrec.pinco, &plo = satrec.plo;
  double &se2 = satrec.se2, &se3 = satrec.se3, &sgh2 = satrec.sgh2, &sgh3 = satrec.sgh3;
  double &sgh4 = satrec.sgh4, &sh2 = satrec.sh2, &sh3 = satrec.sh3, &si2 = satrec.si2;
  double &si3 = satrec.si3, &sl2 = satrec.sl2, &sl3 = satrec.sl3, &sl4 = satrec.sl4;
  double &xgh2 = satrec.xgh2, &xgh3 = satrec.xgh3, &xgh4 = satrec.xgh4, &xh2 = satrec.xh2;
  double &xh3 = satrec.xh3, &xi2 = satrec.xi2, &xi3 = satrec.xi3, &xl2 = satrec.xl2;
  double &xl3 = satrec.xl3, &xl4 = satrec.xl4, &zmol = satrec.zmol, &zmos = satrec.zmos;

  /* --------------------- local variables ------------------------ */
  int lsflg;
  double a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, betasq, cc, ctem, stem, x1, x2, x3, x4, x5, x6,
      x7, x8, xnodce, xnoi, zcosg, zcosgl, zcosh, zcoshl, zcosi, zcosil, zsing, zsingl, zsinh,
      zsinhl, zsini, zsinil, zx, zy;

  nm = np;
  em = ep;
  snodm = std::sin(nodep);
  cnodm = std::cos(nodep);
  sinomm = std::sin(argpp);
  cosomm = std::cos(argpp);
  sinim = std::sin(inclp);
  cosim = std::cos(inclp);
  emsq = em * em;
  betasq = 1.0 - emsq;
  // The eccentricity must stay below 1: at 1 this root is 0 and s2 below divides by it, and beyond
  // 1 it is NaN and spreads into the coefficients.
  rtemsq = std::sqrt(betasq);

  /* ----------------- initialize lunar solar terms --------------- */
  peo = 0.0;
  // Dpper subtracts these five offsets from its sums when init is 'n', so at zero they leave the
  // periodic corrections whole.
  pinco = 0.0;
  plo = 0.0;
  pgho = 0.0;
  pho = 0.0;
  // tc counts minutes and epoch counts days, so tc = 720 moves day on by 0.5.
  day = epoch + 18261.5 + tc / 1440.0;
  // The node of the Moon's orbit moves backwards, and std::fmod keeps the sign of its dividend, so
  // the result is often negative: day = 18261.5 gives about -12.354 and then -6.071. That does no
  // harm, because the angle goes into sines and cosines alone, directly or through zx.
  xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, twopi);
  stem = std::sin(xnodce);
  ctem = std::cos(xnodce);
  // The cosine stays between about 0.878 and 0.949 (an inclination of 18.3 to 28.6 degrees to the
  // equator). So zsinil is at least 0.31, the divisions by it are defined, and zsinhl stays below
  // 0.29, which keeps the root for zcoshl real.
  zcosil = 0.91375164 - 0.03568096 * ctem;
  zsinil = std::sqrt(1.0 - zcosil * zcosil);
  zsinhl = 0.089683511 * stem / zsinil;
  zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  gam = 5.8351514 + 0.0019443680 * day;
  zx = 0.39785416 * stem / zsinil;
  zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  // atan2 keeps the quadrant, which a plain quotient zx / zy would lose. The next line turns the
  // result into the angle of the Moon's perigee measured from the equator.
  zx = std::atan2(zx, zy);
  zx = gam + zx - xnodce;
  zcosgl = std::cos(zx);
  zsingl = std::sin(zx);

  /* ------------------------- do solar terms --------------------- */
  zcosg = zcosgs;
  zsing = zsings;
  zcosi = zcosis;
  zsini = zsinis;
  // The Sun's orbit has its node at zero, so the node difference the loop works with is the
  // satellite's own node. The Moon's pass needs a true difference, formed at the end of the first
  // pass.
  zcosh = cnodm;
  zsinh = snodm;
  cc = c1ss;
  // The mean motion is a divisor here, so np must not be 0.
  xnoi = 1.0 / nm;

  // Both passes run the same formulas and differ just in the body's angles (zcosg to zsinh) and
  // its strength cc. Each pass overwrites s1 to s7 and z1 to z33, so after the loop these hold the
  // Moon's values and the ss and sz fields the Sun's. Dsinit relies on that split.
  for (lsflg = 1; lsflg <= 2; lsflg++) {
    // a1 to a10 are products of the rotations between the body's orbit plane and the satellite's:
    // first through the node difference, then, from a2 on, through the satellite's inclination.
    a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    a8 = zsing * zsini;
    a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    a10 = zcosg * zsini;
    a2 = cosim * a7 + sinim * a8;
    a4 = cosim * a9 + sinim * a10;
    a5 = -sinim * a7 + cosim * a8;
    a6 = -sinim * a9 + cosim * a10;

    // x1 to x8 turn those products on by the argument of perigee, so that they refer to the
    // satellite's perigee direction.
    x1 = a1 * cosomm + a2 * sinomm;
    x2 = a3 * cosomm + a4 * sinomm;
    x3 = -a1 * sinomm + a2 * cosomm;
    x4 = -a3 * sinomm + a4 * cosomm;
    x5 = a5 * sinomm;
    x6 = a6 * sinomm;
    x7 = a5 * cosomm;
    x8 = a6 * cosomm;

    // z31 to z33 come first because z1 to z3 are built from them, here with emsq and further down
    // once more with betasq.
    z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    z1 = 3.0 * (a1 * a1 + a2 * a2) + z31 * emsq;
    z2 = 6.0 * (a1 * a3 + a2 * a4) + z32 * emsq;
    z3 = 3.0 * (a3 * a3 + a4 * a4) + z33 * emsq;
    z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    z12 = -6.0 * (a1 * a6 + a3 * a5) +
          emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    z22 =
        6.0 * (a4 * a5 + a2 * a6) + emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // Doubles the sum made above and adds the betasq part. z1 to z3 are not final before these
    // three lines, so the copies into sz1 to sz3 have to come after them.
    z1 = z1 + z1 + betasq * z31;
    z2 = z2 + z2 + betasq * z32;
    z3 = z3 + z3 + betasq * z33;
    s3 = cc * xnoi;
    s2 = -0.5 * s3 / rtemsq;
    s4 = s3 * rtemsq;
    // s1 carries the eccentricity as a factor. For a circular orbit it is 0, and with it se2, se3,
    // ee2, e3 and the drift dedt in Dsinit: the Sun and Moon then leave the eccentricity alone.
    s1 = -15.0 * em * s4;
    s5 = x1 * x3 + x2 * x4;
    s6 = x2 * x3 + x1 * x4;
    s7 = x2 * x4 - x1 * x3;

    /* ----------------------- do lunar terms ------------------- */
    if (lsflg == 1) {
      // The Sun's results must be put aside before the second pass writes over them.
      ss1 = s1;
      ss2 = s2;
      ss3 = s3;
      ss4 = s4;
      ss5 = s5;
      ss6 = s6;
      ss7 = s7;
      sz1 = z1;
      sz2 = z2;
      sz3 = z3;
      sz11 = z11;
      sz12 = z12;
      sz13 = z13;
      sz21 = z21;
      sz22 = z22;
      sz23 = z23;
      sz31 = z31;
      sz32 = z32;
      sz33 = z33;
      zcosg = zcosgl;
      zsing = zsingl;
      zcosi = zcosil;
      zsini = zsinil;
      // These two lines are the cosine and sine of the satellite's node minus the Moon's node, by
      // the subtraction formulas, so no angle has to be worked out.
      zcosh = zcoshl * cnodm + zsinhl * snodm;
      zsinh = snodm * zcoshl - cnodm * zsinhl;
      cc = c1l;
    }
  }

  // The mean anomalies of the Moon and the Sun at the epoch. Dpper moves them on per minute at
  // rates that match the daily ones here: 0.017201977 / 1440 = 1.19459e-5 for the Sun, and
  // (0.22997150 - 0.0019443680) / 1440 = 1.58352e-4 for the Moon, whose perigee gam moves too.
  zmol = std::fmod(4.7199672 + 0.22997150 * day - gam, twopi);
  zmos = std::fmod(6.2565837 + 0.017201977 * day, twopi);

  /* ------------------------ do solar terms ---------------------- */
  se2 = 2.0 * ss1 * ss6;
  // The coefficients ending in 2, 3 and 4 go with f2, f3 and sinzf in Dpper. This block takes the
  // Sun's saved ss and sz values, the next one the Moon's s and z values still standing from the
  // second pass.
  se3 = 2.0 * ss1 * ss7;
  si2 = 2.0 * ss2 * sz12;
  si3 = 2.0 * ss2 * (sz13 - sz11);
  sl2 = -2.0 * ss3 * sz2;
  sl3 = -2.0 * ss3 * (sz3 - sz1);
  sl4 = -2.0 * ss3 * (-21.0 - 9.0 * emsq) * zes;
  sgh2 = 2.0 * ss4 * sz32;
  sgh3 = 2.0 * ss4 * (sz33 - sz31);
  sgh4 = -18.0 * ss4 * zes;
  sh2 = -2.0 * ss2 * sz22;
  // The node terms sh2, sh3, xh2 and xh3 are kept without the division by the sine of the
  // inclination. Dpper divides later, or avoids the division for low orbits.
  sh3 = -2.0 * ss2 * (sz23 - sz21);

  /* ------------------------ do lunar terms ---------------------- */
  ee2 = 2.0 * s1 * s6;
  e3 = 2.0 * s1 * s7;
  xi2 = 2.0 * s2 * z12;
  xi3 = 2.0 * s2 * (z13 - z11);
  xl2 = -2.0 * s3 * z2;
  xl3 = -2.0 * s3 * (z3 - z1);
  xl4 = -2.0 * s3 * (-21.0 - 9.0 * emsq) * zel;
  xgh2 = 2.0 * s4 * z32;
  xgh3 = 2.0 * s4 * (z33 - z31);
  xgh4 = -18.0 * s4 * zel;
  xh2 = -2.0 * s2 * z22;
  xh3 = -2.0 * s2 * (z23 - z21);
}

// dpper: deep space long period periodic contributions to the mean elements.
void Dpper(const DeepSpaceTerms& satrec, double t, double inclo, char init, double& ep,
           double& inclp, double& nodep, double& argpp, double& mp) {
  // The terms are read and not changed: the corrections for time t go straight into ep, inclp,
  // nodep, argpp and mp. The caller therefore has to pass fresh mean elements for each time, or
  // the corrections would pile up.
  const double e3 = satrec.e3, ee2 = satrec.ee2, peo = satrec.peo, pgho = satrec.pgho;
  const double pho = satrec.pho, pinco = satrec.pinco, plo = satrec.plo;
  const double se2 = satrec.se2, se3 = satrec.se3, sgh2 = satrec.sgh2, sgh3 = satrec.sgh3;
  const double sgh4 = satrec.sgh4, sh2 = satrec.sh2, sh3 = satrec.sh3, si2 = satrec.si2;
  const double si3 = satrec.si3, sl2 = satrec.sl2, sl3 = satrec.sl3, sl4 = satrec.sl4;
  const double xgh2 = satrec.xgh2, xgh3 = satrec.xgh3, xgh4 = satrec.xgh4, xh2 = satrec.xh2;
  const double xh3 = satrec.xh3, xi2 = satrec.xi2, xi3 = satrec.xi3, xl2 = satrec.xl2;
  const double xl3 = satrec.xl3, xl4 = satrec.xl4, zmol = satrec.zmol, zmos = satrec.zmos;
  (void)inclo;  // the original STR#3 choice on the inclination, not the one taken here

  /* --------------------- local variables ------------------------ */
  const double twopi = 2.0 * pi;
  double alfdp, betdp, cosip, cosop, dalf, dbet, dls, f2, f3, pe, pgh, ph, pinc, pl, sel, ses, sghl,
      sghs, shll, shs, sil, sinip, sinop, sinzf, sis, sll, sls, xls, xnoh, zf, zm, zel, zes, znl,
      zns;

  /* ---------------------- constants ----------------------------- */
  zns = 1.19459e-5;
  zes = 0.01675;
  znl = 1.5835218e-4;
  zel = 0.05490;

  /* --------------- calculate time varying periodics ----------- */
  zm = zmos + zns * t;
  // be sure that the initial call has time set to zero
  if (init == 'y') zm = zmos;
  // The true anomaly from the mean one, to first order in the eccentricity: zm = 1.5708 gives
  // 1.5708 + 2 * 0.01675 = 1.6043.
  zf = zm + 2.0 * zes * std::sin(zm);
  sinzf = std::sin(zf);
  // f2 equals -cos(2 zf) / 4 and f3 equals -sin(2 zf) / 4, so these terms repeat twice in each
  // revolution of the body, while the sinzf terms repeat once.
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * std::cos(zf);
  ses = se2 * f2 + se3 * f3;
  sis = si2 * f2 + si3 * f3;
  sls = sl2 * f2 + sl3 * f3 + sl4 * sinzf;
  sghs = sgh2 * f2 + sgh3 * f3 + sgh4 * sinzf;
  shs = sh2 * f2 + sh3 * f3;
  // From here zm, zf, sinzf, f2 and f3 are used again for the Moon, so the five solar sums above
  // must already be complete.
  zm = zmol + znl * t;
  if (init == 'y') zm = zmol;
  zf = zm + 2.0 * zel * std::sin(zm);
  sinzf = std::sin(zf);
  f2 = 0.5 * sinzf * sinzf - 0.25;
  f3 = -0.5 * sinzf * std::cos(zf);
  sel = ee2 * f2 + e3 * f3;
  sil = xi2 * f2 + xi3 * f3;
  sll = xl2 * f2 + xl3 * f3 + xl4 * sinzf;
  sghl = xgh2 * f2 + xgh3 * f3 + xgh4 * sinzf;
  shll = xh2 * f2 + xh3 * f3;
  pe = ses + sel;
  pinc = sis + sil;
  pl = sls + sll;
  pgh = sghs + sghl;
  ph = shs + shll;

  // Just 'n' applies the corrections. With another value of init the sums are worked out and
  // dropped, and the five elements come back as they went in.
  if (init == 'n') {
    pe = pe - peo;
    pinc = pinc - pinco;
    pl = pl - plo;
    pgh = pgh - pgho;
    ph = ph - pho;
    // The inclination is corrected before its sine and cosine are taken and before the 0.2 test,
    // so the choice of branch and both formulas rest on the perturbed value.
    inclp = inclp + pinc;
    ep = ep + pe;
    sinip = std::sin(inclp);
    cosip = std::cos(inclp);

    /* ----------------- apply periodics directly ------------ */
    //  sgp4fix for lyddane choice
    //  strn3 used original inclination - this is technically feasible
    //  gsfc used perturbed inclination - also technically feasible
    //  probably best to readjust the 0.2 limit value and limit discontinuity
    //  0.2 rad = 11.45916 deg
    //  use next line for original strn3 approach and original inclination
    //  if (inclo >= 0.2)
    //  use next line for gsfc version and perturbed inclination
    if (inclp >= 0.2) {
      // ph has to be divided first, since the perigee correction on the next line uses the divided
      // value. At an inclination of 0.2 the division enlarges ph about 5 times, and towards 0 it
      // would grow without limit, hence the other branch.
      ph = ph / sinip;
      pgh = pgh - cosip * ph;
      argpp = argpp + pgh;
      nodep = nodep + ph;
      mp = mp + pl;
    } else {
      /* ---- apply periodics with lyddane modification ---- */
      sinop = std::sin(nodep);
      // Near the equator the node is poorly defined. The correction is therefore made to sin(i)
      // sin(node) and sin(i) cos(node), which change smoothly even at zero inclination, and the
      // node is read back from the pair.
      cosop = std::cos(nodep);
      alfdp = sinip * sinop;
      betdp = sinip * cosop;
      dalf = ph * cosop + pinc * cosip * sinop;
      dbet = -ph * sinop + pinc * cosip * cosop;
      alfdp = alfdp + dalf;
      betdp = betdp + dbet;
      nodep = std::fmod(nodep, twopi);
      // xls is the sum of mean anomaly, perigee and cosip times node, taken with the node before
      // its correction. It has to be formed before nodep is replaced below.
      xls = mp + argpp + cosip * nodep;
      dls = pl + pgh - pinc * nodep * sinip;
      xls = xls + dls;
      xnoh = nodep;
      nodep = std::atan2(alfdp, betdp);
      // atan2 answers from -pi to pi, while the earlier node may lie in another turn. With xnoh =
      // 6.2 and an answer of -0.05 the gap is 6.25, so a turn is added and the node becomes 6.233,
      // next to the old value.
      if (std::fabs(xnoh - nodep) > pi) {
        if (nodep < xnoh)
          nodep = nodep + twopi;
        else
          nodep = nodep - twopi;
      }
      mp = mp + pl;
      // The perigee takes what is left of the corrected sum, so mp + argpp + cosip * nodep equals
      // xls again. mp and nodep must both be final by now.
      argpp = xls - mp - cosip * nodep;
    }
  }  // if init == 'n'
}

// dsinit: deep space contributions to the mean motion dot due to geopotential resonance with
// half day and one day orbits.
void Dsinit(const DscomTerms& c, double t, double tc, double gsto, double mo, double mdot,
            double no, double nodeo, double nodedot, double xpidot, double argpo, double ecco,
            double eccsq, double& em, double& argpm, double& inclm, double& mm, double& nm,
            double& nodem, DeepSpaceTerms& satrec) {
  const double xke = kXke;
  const double cosim = c.cosim, sinim = c.sinim;
  const double s1 = c.s1, s2 = c.s2, s3 = c.s3, s4 = c.s4, s5 = c.s5;
  const double ss1 = c.ss1, ss2 = c.ss2, ss3 = c.ss3, ss4 = c.ss4, ss5 = c.ss5;
  const double sz1 = c.sz1, sz3 = c.sz3, sz11 = c.sz11, sz13 = c.sz13, sz21 = c.sz21;
  const double sz23 = c.sz23, sz31 = c.sz31, sz33 = c.sz33;
  const double z1 = c.z1, z3 = c.z3, z11 = c.z11, z13 = c.z13, z21 = c.z21, z23 = c.z23;
  const double z31 = c.z31, z33 = c.z33;
  // A copy, because the half-day branch puts the epoch value in its place for a while.
  double emsq = c.emsq;
  // The reference's output parameters.
  int& irez = satrec.irez;
  double &atime = satrec.atime, &d2201 = satrec.d2201, &d2211 = satrec.d2211;
  double &d3210 = satrec.d3210, &d3222 = satrec.d3222, &d4410 = satrec.d4410;
  double &d4422 = satrec.d4422, &d5220 = satrec.d5220, &d5232 = satrec.d5232;
  double &d5421 = satrec.d5421, &d5433 = satrec.d5433, &dedt = satrec.dedt;
  double &didt = satrec.didt, &dmdt = satrec.dmdt, &dnodt = satrec.dnodt;
  double &domdt = satrec.domdt, &del1 = satrec.del1, &del2 = satrec.del2;
  double &del3 = satrec.del3, &xfact = satrec.xfact, &xlamo = satrec.xlamo;
  double &xli = satrec.xli, &xni = satrec.xni;
  double dndt;

  /* --------------------- local variables ------------------------ */
  const double twopi = 2.0 * pi;

  double ainv2, aonv = 0.0, cosisq, eoc, f220, f221, f311, f321, f322, f330, f441, f442, f522, f523,
                f542, f543, g200, g201, g211, g300, g310, g322, g410, g422, g520, g521, g532, g533,
                ses, sgs, sghl, sghs, shs, shll, sis, sini2, sls, temp, temp1, theta, xno2, q22,
                q31, q33, root22, root44, root54, rptim, root32, root52, x2o3, znl, emo, zns, emsqo;

  q22 = 1.7891679e-6;
  q31 = 2.1460748e-6;
  q33 = 2.2123015e-7;
  root22 = 1.7891679e-6;
  root44 = 7.3636953e-9;
  root54 = 2.1765803e-9;
  // Over 1440 minutes this comes to 6.3004, a little more than one full turn of 6.2832: the
  // Earth's rotation against the stars.
  rptim = 4.37526908801129966e-3;  // this equates to 7.29211514668855e-5 rad/sec
  root32 = 3.7393792e-7;
  root52 = 1.1428639e-7;
  x2o3 = 2.0 / 3.0;
  znl = 1.5835218e-4;
  zns = 1.19459e-5;

  /* -------------------- deep space initialization ------------ */
  irez = 0;
  // nm is in radians per minute. The first range is 0.8 to 1.2 revolutions a day, the second about
  // 1.89 to 2.12 and for eccentricities of 0.5 and more alone. The ranges do not overlap. A nearly
  // circular half-day orbit keeps irez 0 and gets no resonance terms. The choice is made before em
  // drifts below.
  if ((nm < 0.0052359877) && (nm > 0.0034906585)) irez = 1;
  if ((nm >= 8.26e-3) && (nm <= 9.24e-3) && (em >= 0.5)) irez = 2;

  /* ------------------------ do solar terms ------------------- */
  ses = ss1 * zns * ss5;
  sis = ss2 * zns * (sz11 + sz13);
  sls = -zns * ss3 * (sz1 + sz3 - 14.0 - 6.0 * emsq);
  sghs = ss4 * zns * (sz31 + sz33 - 6.0);
  shs = -zns * ss2 * (sz21 + sz23);
  // sgp4fix for 180 deg incl
  if ((inclm < 5.2359877e-2) || (inclm > pi - 5.2359877e-2)) shs = 0.0;
  // Within 5.2359877e-2 rad (3 degrees) of an equatorial orbit, in either direction, shs was just
  // set to 0, since a small sine would make the quotient huge. The test for 0 itself prevents 0 /
  // 0, which would put NaN into sgs and dnodt.
  if (sinim != 0.0) shs = shs / sinim;
  sgs = sghs - cosim * shs;

  /* ------------------------- do lunar terms ------------------ */
  dedt = ses + s1 * znl * s5;
  // Each rate is the Sun's part plus the Moon's, per minute. They are stored in satrec, and Dspace
  // applies them again for each time asked.
  didt = sis + s2 * znl * (z11 + z13);
  dmdt = sls - znl * s3 * (z1 + z3 - 14.0 - 6.0 * emsq);
  sghl = s4 * znl * (z31 + z33 - 6.0);
  shll = -znl * s2 * (z21 + z23);
  // sgp4fix for 180 deg incl
  if ((inclm < 5.2359877e-2) || (inclm > pi - 5.2359877e-2)) shll = 0.0;
  domdt = sgs + sghl;
  dnodt = shs;
  if (sinim != 0.0) {
    // shll is still undivided, unlike shs, so the division by the sine is done here for both the
    // perigee and the node.
    domdt = domdt - cosim / sinim * shll;
    dnodt = dnodt + shll / sinim;
  }

  /* ----------- calculate deep space resonance effects -------- */
  dndt = 0.0;
  theta = std::fmod(gsto + tc * rptim, twopi);
  // Moves the caller's elements from the epoch to t, in place.
  em = em + dedt * t;
  inclm = inclm + didt * t;
  argpm = argpm + domdt * t;
  nodem = nodem + dnodt * t;
  mm = mm + dmdt * t;

  /* -------------- initialize the resonance terms ------------- */
  if (irez != 0) {
    // The inverse of the semi-major axis in Earth radii, by Kepler's third law. One revolution a
    // day (nm = 0.0043633) gives about 0.151, an axis of 6.62 radii.
    aonv = std::pow(nm / xke, x2o3);

    /* ---------- geopotential resonance for 12 hour orbits ------ */
    if (irez == 2) {
      cosisq = cosim * cosim;
      // The fits below are made for the epoch eccentricity, so ecco and eccsq stand in for em and
      // emsq until the end of this branch, where the drifted values are put back for the caller.
      emo = em;
      em = ecco;
      emsqo = emsq;
      emsq = eccsq;
      eoc = em * emsq;
      g201 = -0.306 - (em - 0.64) * 0.440;

      // The g values are polynomials in the eccentricity, each valid on its own range. An orbit of
      // 0.74 takes the second set here, the cubic for g520 (above 0.715) and the second set of
      // g533, g521 and g532 (from 0.7). At exactly 0.65 the first set still applies.
      if (em <= 0.65) {
        g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
        g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
        g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
        g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
        g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
        g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
      } else {
        g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
        g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
        g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
        g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
        g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
        if (em > 0.715)
          g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
        else
          g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
      }
      if (em < 0.7) {
        g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
        g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
        g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
      } else {
        g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
        g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
        g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
      }

      sini2 = sinim * sinim;
      // The f values depend on the inclination alone, through cosim and sinim.
      f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
      f221 = 1.5 * sini2;
      f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
      f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
      f441 = 35.0 * sini2 * f220;
      f442 = 39.3750 * sini2 * sini2;
      f522 = 9.84375 * sinim *
             (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
              0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
      f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                      6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
      f542 =
          29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
      f543 =
          29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
      xno2 = nm * nm;
      ainv2 = aonv * aonv;
      // temp1 starts as 3 nm² times aonv squared and gains one more factor aonv before each next
      // group: power 2 for the d22 terms, 3 for d32, 4 for d44, 5 for d52 and d54. The groups must
      // therefore keep this order.
      temp1 = 3.0 * xno2 * ainv2;
      temp = temp1 * root22;
      d2201 = temp * f220 * g201;
      d2211 = temp * f221 * g211;
      temp1 = temp1 * aonv;
      temp = temp1 * root32;
      d3210 = temp * f321 * g310;
      d3222 = temp * f322 * g322;
      temp1 = temp1 * aonv;
      temp = 2.0 * temp1 * root44;
      d4410 = temp * f441 * g410;
      d4422 = temp * f442 * g422;
      temp1 = temp1 * aonv;
      temp = temp1 * root52;
      d5220 = temp * f522 * g520;
      d5232 = temp * f523 * g532;
      temp = 2.0 * temp1 * root54;
      d5421 = temp * f542 * g521;
      d5433 = temp * f543 * g533;
      // The resonance angle at the epoch: mean anomaly plus twice the node, less twice the Earth's
      // rotation angle. Dspace undoes the same sum to get mm back, so the two must change
      // together.
      xlamo = std::fmod(mo + nodeo + nodeo - theta - theta, twopi);
      // The rate of that angle without the mean motion itself: no is taken off because Dspace adds
      // the integrated xni, which starts at no.
      xfact = mdot + dmdt + 2.0 * (nodedot + dnodt - rptim) - no;
      em = emo;
      emsq = emsqo;
    }

    /* ---------------- synchronous resonance terms -------------- */
    if (irez == 1) {
      // Unlike the half-day branch, this one uses emsq as Dscom left it, not the epoch value.
      g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
      g310 = 1.0 + 2.0 * emsq;
      g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
      f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
      f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
      f330 = 1.0 + cosim;
      f330 = 1.875 * f330 * f330 * f330;
      // del1 first holds the factor common to all three terms. del2 and del3 must be formed from
      // it before it becomes the final del1.
      del1 = 3.0 * nm * nm * aonv * aonv;
      del2 = 2.0 * del1 * f220 * g200 * q22;
      del3 = 3.0 * del1 * f330 * g300 * q33 * aonv;
      del1 = del1 * f311 * g310 * q31 * aonv;
      xlamo = std::fmod(mo + nodeo + argpo - theta, twopi);
      xfact = mdot + xpidot - rptim + dmdt + domdt + dnodt - no;
    }

    /* ------------ for sgp4, initialize the integrator ---------- */
    xli = xlamo;
    // The integrator's state (xli, xni, atime) starts at the epoch with the unperturbed mean
    // motion. As dndt is 0 here, nm becomes no. For irez 0 none of this is set, and Dspace uses it
    // just behind its own test of irez.
    xni = no;
    atime = 0.0;
    nm = no + dndt;
  }
}

// dspace: deep space contributions to the mean elements for perturbing third body effects,
// and the resonance integrator. The reference's epoch restart is kept: the integrator starts
// again from the epoch when t lies on the other side of it or behind its current place.
void Dspace(DeepSpaceTerms& satrec, double argpo, double argpdot, double t, double tc, double gsto,
            double no, double& em, double& argpm, double& inclm, double& mm, double& nodem,
            double& dndt, double& nm) {
  const int irez = satrec.irez;
  const double d2201 = satrec.d2201, d2211 = satrec.d2211, d3210 = satrec.d3210;
  const double d3222 = satrec.d3222, d4410 = satrec.d4410, d4422 = satrec.d4422;
  const double d5220 = satrec.d5220, d5232 = satrec.d5232, d5421 = satrec.d5421;
  const double d5433 = satrec.d5433, dedt = satrec.dedt, del1 = satrec.del1;
  const double del2 = satrec.del2, del3 = satrec.del3, didt = satrec.didt;
  const double dmdt = satrec.dmdt, dnodt = satrec.dnodt, domdt = satrec.domdt;
  const double xfact = satrec.xfact, xlamo = satrec.xlamo;
  // These three are written back and carry the integration from one call to the next, so one
  // satrec must not serve two calls at once.
  double &atime = satrec.atime, &xli = satrec.xli, &xni = satrec.xni;

  const double twopi = 2.0 * pi;
  int iretn;
  double delt, ft, theta, x2li, x2omi, xl, xldot = 0, xnddt = 0, xndt = 0, xomi, g22, g32, g44, g52,
                                           g54, fasx2, fasx4, fasx6, rptim, step2, stepn, stepp;

  fasx2 = 0.13130908;
  fasx4 = 2.8843198;
  fasx6 = 0.37448087;
  g22 = 5.7686396;
  g32 = 0.95240898;
  g44 = 1.8014998;
  g52 = 1.0508330;
  g54 = 4.4108898;
  rptim = 4.37526908801129966e-3;  // this equates to 7.29211514668855e-5 rad/sec
  stepp = 720.0;
  stepn = -720.0;
  // Half the square of the step, 720 * 720 / 2, for the second-order terms of a step. It holds for
  // both directions, but has to change with stepp and stepn.
  step2 = 259200.0;

  /* ----------- calculate deep space resonance effects ----------- */
  dndt = 0.0;
  theta = std::fmod(gsto + tc * rptim, twopi);
  // The drifts cover the whole time since the epoch, so the elements passed in must be the
  // epoch's, moved on by other effects at most, and not the result of an earlier call.
  em = em + dedt * t;

  inclm = inclm + didt * t;
  argpm = argpm + domdt * t;
  nodem = nodem + dnodt * t;
  mm = mm + dmdt * t;

  /* - update resonances : numerical (euler-maclaurin) integration - */
  /* ------------------------- epoch restart ----------------------  */
  //   sgp4fix for propagator problems
  //   the following integration works for negative time steps and periods
  //   the specific changes are unknown because the original code was so convoluted

  // sgp4fix take out atime = 0.0 and fix for faster operation
  ft = 0.0;
  if (irez != 0) {
    // sgp4fix streamline check
    if ((atime == 0.0) || (t * atime <= 0.0) || (std::fabs(t) < std::fabs(atime))) {
      // A later time in the same direction goes on from atime. With atime = 1440, t = 2000 needs
      // no new step, while t = 1000 starts over. Both ways walk the same 720-minute grid from the
      // epoch, so the result does not depend on which times were asked before.
      atime = 0.0;
      xni = no;
      xli = xlamo;
    }
    // sgp4fix move check outside loop
    if (t > 0.0)
      delt = stepp;
    else
      delt = stepn;

    // The number is just a flag for going round again.
    iretn = 381;  // added for do loop
    while (iretn == 381) {
      /* ------------------- dot terms calculated ------------- */
      /* ----------- near - synchronous resonance terms ------- */
      if (irez != 2) {
        // xndt is the rate of the mean motion, xldot the rate of the resonance angle, and xnddt
        // the rate of xndt: its derivative by xli, multiplied by xldot below. That is why the
        // double and triple angles bring factors 2 and 3.
        xndt = del1 * std::sin(xli - fasx2) + del2 * std::sin(2.0 * (xli - fasx4)) +
               del3 * std::sin(3.0 * (xli - fasx6));
        xldot = xni + xfact;
        xnddt = del1 * std::cos(xli - fasx2) + 2.0 * del2 * std::cos(2.0 * (xli - fasx4)) +
                3.0 * del3 * std::cos(3.0 * (xli - fasx6));
        xnddt = xnddt * xldot;
      } else {
        /* --------- near - half-day resonance terms -------- */
        xomi = argpo + argpdot * atime;
        // The perigee is taken at atime, the integrator's own place, and not at t.
        x2omi = xomi + xomi;
        x2li = xli + xli;
        xndt = d2201 * std::sin(x2omi + xli - g22) + d2211 * std::sin(xli - g22) +
               d3210 * std::sin(xomi + xli - g32) + d3222 * std::sin(-xomi + xli - g32) +
               d4410 * std::sin(x2omi + x2li - g44) + d4422 * std::sin(x2li - g44) +
               d5220 * std::sin(xomi + xli - g52) + d5232 * std::sin(-xomi + xli - g52) +
               d5421 * std::sin(xomi + x2li - g54) + d5433 * std::sin(-xomi + x2li - g54);
        xldot = xni + xfact;
        // Terms with xli once stand plain, and the four with x2li share the factor 2 from the
        // derivative.
        xnddt = d2201 * std::cos(x2omi + xli - g22) + d2211 * std::cos(xli - g22) +
                d3210 * std::cos(xomi + xli - g32) + d3222 * std::cos(-xomi + xli - g32) +
                d5220 * std::cos(xomi + xli - g52) + d5232 * std::cos(-xomi + xli - g52) +
                2.0 * (d4410 * std::cos(x2omi + x2li - g44) + d4422 * std::cos(x2li - g44) +
                       d5421 * std::cos(xomi + x2li - g54) + d5433 * std::cos(-xomi + x2li - g54));
        xnddt = xnddt * xldot;
      }

      /* ----------------------- integrator ------------------- */
      // sgp4fix move end checks to end of routine
      if (std::fabs(t - atime) >= stepp) {
        // The test comes after the rates, so that on leaving they belong to the final atime. For t
        // = 1500 the steps reach 720 and 1440 and ft is 60; for t = -1500 they reach -1440 and ft
        // is -60.
        iretn = 381;
      } else  // exit here
      {
        ft = t - atime;
        iretn = 0;
      }

      if (iretn == 381) {
        // Both updates use the rates found at the old place, none of which is recomputed between
        // them.
        xli = xli + xldot * delt + xndt * step2;
        xni = xni + xndt * delt + xnddt * step2;
        atime = atime + delt;
      }
    }  // while iretn = 381

    // The remaining ft, shorter than a step, is covered by a Taylor expansion into nm and xl. xni
    // and xli stay on the grid, so the next call can go on from there.
    nm = xni + xndt * ft + xnddt * ft * ft * 0.5;
    xl = xli + xldot * ft + xndt * ft * ft * 0.5;
    if (irez != 1) {
      // Solves the resonance angle for the mean anomaly and replaces the mm drifted above. nodem,
      // and argpm in the other case, must already be moved to t.
      mm = xl - 2.0 * nodem + 2.0 * theta;
      dndt = nm - no;
    } else {
      mm = xl - nodem - argpm + theta;
      dndt = nm - no;
    }
    // Without resonance this is not reached: nm keeps the caller's value and dndt stays 0.
    nm = no + dndt;
  }
}

}  // namespace orbit
