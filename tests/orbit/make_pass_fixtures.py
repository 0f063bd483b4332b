#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes tests/orbit/data/peak_passes.inc: passes of high orbits with two peaks, as a finder
over python3-sgp4's positions sees them, for pass_finder_test.cpp.

The passes are those of passes.py's finder (60 s samples, crossings by bisection to 0.1 s);
the highest point is looked for here at every peak of the pass's samples (a sample at least
as high as both its neighbours) by a golden-section search between those neighbours, and the
highest peak is kept, whatever the order of the peaks. Each pass is one row of a C++ table:
AOS and LOS as Julian dates, then the highest point's Julian date, azimuth, elevation
(degrees) and range (km).

Usage: make_pass_fixtures.py OUTPUT
       make_pass_fixtures.py --check FIXTURE   (the fixture must be this script's output)
Run it again only to change the cases below.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import passes  # noqa: E402  (the reference's positions, the observer and the pass search)

DATABASE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                        '../data/real-2018/SATEL.DAT')

# (satellite, locator, start as a Julian date, days): CLUSTER II-FM5 peaks at 35.98 and
# 35.97 degrees eleven hours apart, the higher one second; MOLNIYA 1-81 and POLAR peak twice
# on one pass, the higher peak the later one.
CASES = [
    ('CLUSTER II-FM5 (R', 'KQ30LB', 2458140.25, 2.0),  # from 2018-01-21 18:00 UTC
    ('MOLNIYA 1-81', 'FN31PR', 2458140.25, 2.0),
    ('POLAR', 'JO62QM', 2458140.25, 2.0),
]


class Reach(passes.Sky):
    """The pass search of passes.py, with the range and the highest of every peak."""

    def range_km(self, jd):
        error, r = self.positions.at(jd, False)
        g = passes.gmst(jd)
        x = math.cos(g) * r[0] + math.sin(g) * r[1]
        y = -math.sin(g) * r[0] + math.cos(g) * r[1]
        return math.dist((x, y, r[2]), self.position)

    def highest_of_pass(self, aos, los):
        times = [aos] + [aos + k * passes.STEP for k in range(1, int((los - aos) / passes.STEP) + 1)]
        times.append(los)
        values = [self.f(t) for t in times]
        best = None
        for k in range(len(times)):
            if (k > 0 and values[k - 1] > values[k]) or (k + 1 < len(times) and
                                                          values[k + 1] > values[k]):
                continue
            peak = self.highest(times[max(0, k - 1)], times[min(len(times) - 1, k + 1)])
            if best is None or self.f(peak) > self.f(best):
                best = peak
        return best


def rows():
    records = dict(passes.read_database(DATABASE))
    out = []
    for name, locator, start, days in CASES:
        sky = Reach(passes.Positions(passes.reference_model(records[name])),
                    passes.observer(locator), 0.0)
        out.append('// %s over %s from %.2f for %g days' % (name, locator, start, days))
        for aos, los, _ in sky.passes(start, days):
            top = sky.highest_of_pass(aos, los)
            elevation, azimuth = sky.look(top)
            out.append('{"%s", "%s", %.2f, %g, %.9f, %.9f, %.9f, %.4f, %.4f, %.3f},'
                       % (name, locator, start, days, aos, los, top, azimuth, elevation,
                          sky.range_km(top)))
    return ''.join(line + '\n' for line in out)


def main():
    text = ('// Made by tests/orbit/make_pass_fixtures.py from python3-sgp4: do not edit.\n'
            + rows())
    if sys.argv[1] == '--check':
        if open(sys.argv[2]).read() != text:
            print('FAIL: %s is not what make_pass_fixtures.py makes today:' % sys.argv[2])
            print(text, end='')
            return 1
        print('the fixture is python3-sgp4\'s own output')
        return 0
    open(sys.argv[1], 'w').write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
