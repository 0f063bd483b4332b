#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The visible mark of each pass against python3-ephem (test-only, Debian's package).

For every satellite of the real database and three observers, each pass that the project's
finder (kepsrv_pass_probe) lists over one day is looked at every 10 s from its AOS to its LOS
with ephem, from the public element sets the database was made from (B* taken as 0, as
the database holds no drag term): the satellite's `eclipsed` and `range` and the Sun's
altitude (no refraction). A pass is visible when at some moment the satellite is sunlit and
nearer than 5,000 km while the Sun is at least 6 degrees below the horizon. The marks must
agree except within one minute of a boundary: a pass visible here for two minutes around some
moment must be marked, and a marked pass must be sunlit, near and dark within a minute of one
moment here. No pass of a satellite farther than 5,000 km throughout may be marked.

Usage: visibility.py PASS_PROBE SATEL.DAT TLE_FILE
Prints "SKIP: reason" and passes when /usr/bin/python3 cannot import ephem.
"""
import math
import struct
import subprocess
import sys

try:
    import ephem
except ImportError:
    print('SKIP: /usr/bin/python3 cannot import ephem (the package python3-ephem)')
    sys.exit(0)

START = 2458139.5  # 2018-01-21 00:00 UTC
DAYS = 1.0
LOCATORS = ['JO62QM', 'fn31pr', 'QF56OD']
STEP = 10.0 / 86400.0
SLACK = 6  # samples: one minute
TWILIGHT = math.radians(-6.0)
EYE_RANGE = 5000e3  # metres
DUBLIN_JD = 2415020.0  # ephem's dates count days from 1899-12-31 12:00


def catalogs(path):
    """The catalog number of each record, up to the first empty name."""
    data = open(path, 'rb').read()
    numbers = []
    for offset in range(0, len(data) - 137, 138):
        if not data[offset:offset + 17].rstrip(bytes(range(33))):
            break
        numbers.append(struct.unpack_from('<i', data, offset + 126)[0])
    return numbers


def without_drag(line1):
    """Line 1 with B* zero, as the database holds no drag term, and its checksum again."""
    line = line1[:53] + ' 00000-0' + line1[61:68]
    digits = sum(int(c) if c.isdigit() else c == '-' for c in line)
    return line + str(digits % 10)


def element_sets(path):
    lines = [line.rstrip() for line in open(path, encoding='ascii')]
    return {int(lines[k + 1][2:7]): [lines[k], without_drag(lines[k + 1]), lines[k + 2]]
            for k in range(0, len(lines) - 2, 3)}


def latitude_longitude(locator):
    """The centre of a 4- or 6-character locator's square, degrees."""
    text, lon, lat = locator.upper(), -180.0, -90.0
    sizes = [(20.0, 10.0, 'A'), (2.0, 1.0, '0'), (5 / 60, 2.5 / 60, 'A')]
    for k in range(len(text) // 2):
        dlon, dlat, base = sizes[k]
        lon += (ord(text[2 * k]) - ord(base)) * dlon
        lat += (ord(text[2 * k + 1]) - ord(base)) * dlat
    dlon, dlat, _ = sizes[len(text) // 2 - 1]
    return lat + dlat / 2, lon + dlon / 2


def probe_passes(probe, database, locator):
    out = subprocess.run([probe, database, repr(START), repr(DAYS), '0', locator],
                         capture_output=True, text=True, check=True).stdout
    passes, number = {}, None
    for line in out.splitlines():
        fields = line.split()
        if fields[0] == 'sat':
            number = int(fields[1].split('|')[0])
            passes[number] = []
        elif fields[0] == 'pass':
            passes[number].append((float(fields[1]), float(fields[3]), fields[9] == '1'))
    return passes


def marks(tle, locator, aos, los):
    """(sunlit, dark, near) every 10 s from a minute before the AOS to a minute after the
    LOS."""
    sat = ephem.readtle(*tle)
    sun = ephem.Sun()
    where = ephem.Observer()
    lat, lon = latitude_longitude(locator)
    where.lat, where.lon = str(lat), str(lon)
    where.elevation, where.pressure = 0, 0
    count = max(1, int(math.ceil((los - aos) / STEP)))
    result = []
    for k in range(-SLACK, count + 1 + SLACK):
        jd = min(aos + k * STEP, los) if k <= count else los + (k - count) * STEP
        where.date = jd - DUBLIN_JD
        sat.compute(where)
        sun.compute(where)
        result.append((not sat.eclipsed, sun.alt <= TWILIGHT, sat.range < EYE_RANGE))
    return result


def verdicts(samples):
    """(surely visible, possibly visible): at a moment of the pass, sunlit, near and dark for
    a minute around it, or sunlit, near and dark each within a minute of it."""
    surely = possibly = False
    for k in range(SLACK, len(samples) - SLACK):
        around = samples[max(0, k - SLACK):k + SLACK + 1]
        surely = surely or all(all(sample) for sample in around)
        possibly = possibly or all(any(sample[n] for sample in around) for n in range(3))
    return surely, possibly


def main():
    probe, database, tle_path = sys.argv[1:4]
    numbers, sets = catalogs(database), element_sets(tle_path)
    failures, total, visible, near, far = [], 0, 0, 0, 0
    for locator in LOCATORS:
        for number, passes in probe_passes(probe, database, locator).items():
            tle = sets[numbers[number]]
            for aos, los, mine in passes:
                samples = marks(tle, locator, aos, los)
                surely, possibly = verdicts(samples)
                far += not any(close for _, _, close in samples)
                total += 1
                visible += mine
                near += surely != possibly
                if (surely and not mine) or (mine and not possibly):
                    failures.append('%s over %s, pass at %.6f: marked %s, ephem %s'
                                    % (tle[0], locator, aos, mine, surely))
    print('%d passes, %d marked visible, %d within a minute of a boundary, %d farther than '
          '5,000 km throughout' % (total, visible, near, far))
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures or visible == 0 or far == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
