// SPDX-License-Identifier: GPL-2.0-or-later
// The resonances of deep-space orbits with the Earth's gravity field: orbits of about 24 hours
// (synchronous), and of about 12 hours with an eccentricity of 0.5 or more (half-day); their
// terms at epoch, and the Euler-Maclaurin integrator that carries them in steps of 720 minutes.
#pragma once

#include "orbit/deep_space.h"

namespace orbit {

// Sets deep.resonance from the mean motion and eccentricity at epoch and, for a resonant
// orbit, its terms and the integrator's start; sinim and cosim are of the inclination at epoch.
// deep's secular rates must be set.
void InitResonance(const DeepSpaceEpoch& epoch, double sinim, double cosim, DeepSpace& deep);

// The mean motion and mean anomaly t minutes after the epoch, into mean (whose node and
// argument of perigee have their secular updates already).
void IntegrateResonance(DeepSpace& deep, double t, MeanState& mean);

}  // namespace orbit
