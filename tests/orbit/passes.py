#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The pass finder against a test-side finder over the reference model's positions.

For every satellite of a database and three observers, the passes of the project's finder
(kepsrv_pass_probe) must match those found here from python3-sgp4's positions: AOS and LOS
within 2 s, the highest elevation within 0.1 degree, the same satellites always in view and
the same refused. A pass that only one side finds must graze the least elevation (its highest
point within 0.1 degree of it).

Here the reference's TEME positions are turned Earth-fixed by GMST (IAU 1982), the observer
stands on the WGS-84 ellipsoid at height 0, the elevation is sampled every 60 s, crossings are
found by bisection to 0.1 s and the highest point by a golden-section search.

Usage: passes.py PASS_PROBE SATEL.DAT
       passes.py --predict SATEL.DAT NAME LOCATOR START_JULIAN DAYS MIN_ELEVATION
       passes.py --timetable SATEL.DAT LOCATOR START_JULIAN DAYS MIN_ELEVATION [low]
The second form prints the passes this finder gives for one satellite, the third those that
rise in the window of every satellite whose elements lie within 30 days of the start (with
"low", of those the model predicts as near-Earth orbits, periods under 225 minutes), in order
of AOS (for make bench and the timetable behind the daemon).
"""
import math
import struct
import subprocess
import sys

from sgp4.api import Satrec, WGS72

START = 2458139.5  # 2018-01-21 00:00 UTC
DAYS = 2.0
OBSERVERS = [('JO62QM', 0.0), ('fn31pr', 0.0), ('QF56OD', 10.0)]
STEP = 60.0 / 86400.0
TOLERANCE = 0.1 / 86400.0
DEG = math.pi / 180.0


def read_database(path):
    """(name, elements) of each record of a 138-byte database, up to the first empty name."""
    data = open(path, 'rb').read()
    records = []
    for offset in range(0, len(data) - 137, 138):
        r = data[offset:offset + 138]
        name = r[:17].rstrip(bytes(range(33))).decode('cp437').upper()
        if not name:
            break
        year = struct.unpack_from('<H', r, 18)[0]
        year += 1900 if year < 1900 else 0
        year += 100 if year < 1957 else 0  # two-digit years: 18 is 2018
        day, = struct.unpack_from('<d', r, 20)
        inc, raan, ecc, argp, anomaly = struct.unpack_from('<5d', r, 36)
        motion, = struct.unpack_from('<d', r, 84)
        catalog, = struct.unpack_from('<i', r, 126)
        epoch = julian(year, 1, 1) + day - 1.0
        records.append((name, dict(epoch=epoch, inc=inc, raan=raan, ecc=ecc, argp=argp,
                                   anomaly=anomaly, motion=motion, catalog=catalog)))
    return records


def julian(year, month, day):
    a = (14 - month) // 12
    y, m = year + 4800 - a, month + 12 * a - 3
    return day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045 - 0.5


def reference_model(e):
    sat = Satrec()
    sat.sgp4init(WGS72, 'i', max(0, min(e['catalog'], 99999)), e['epoch'] - 2433281.5, 0.0,
                 0.0, 0.0, e['ecc'], e['argp'] * DEG, e['inc'] * DEG, e['anomaly'] * DEG,
                 e['motion'] * 2 * math.pi / 1440.0, e['raan'] * DEG)
    return sat


def gmst(jd):
    t = (jd - 2451545.0) / 36525.0
    seconds = (-6.2e-6 * t ** 3 + 0.093104 * t * t + (876600.0 * 3600 + 8640184.812866) * t
               + 67310.54841)
    return (seconds * DEG / 240.0) % (2 * math.pi)


def observer(locator):
    lon, lat = -180.0, -90.0
    sizes = [(20.0, 10.0, 'A'), (2.0, 1.0, '0'), (5 / 60, 2.5 / 60, 'A'),
             (0.5 / 60, 0.25 / 60, '0')]
    text = locator.upper()
    for k in range(len(text) // 2):
        dlon, dlat, base = sizes[k]
        lon += (ord(text[2 * k]) - ord(base)) * dlon
        lat += (ord(text[2 * k + 1]) - ord(base)) * dlat
    dlon, dlat, _ = sizes[len(text) // 2 - 1]
    lat, lon = (lat + dlat / 2) * DEG, (lon + dlon / 2) * DEG
    f = 1 / 298.257223563
    e2 = f * (2 - f)
    n = 6378.137 / math.sqrt(1 - e2 * math.sin(lat) ** 2)
    position = (n * math.cos(lat) * math.cos(lon), n * math.cos(lat) * math.sin(lon),
                n * (1 - e2) * math.sin(lat))
    return lat, lon, position


class Positions:
    """The reference's TEME positions of one satellite, kept for the sample times that every
    observer shares."""

    def __init__(self, sat):
        self.sat, self.kept = sat, {}

    def at(self, jd, keep):
        if jd in self.kept:
            return self.kept[jd]
        whole = math.floor(jd)
        error, r, _ = self.sat.sgp4(whole, jd - whole)
        if keep:
            self.kept[jd] = (error, r)
        return error, r


class Sky:
    """Elevation and azimuth of one satellite for one observer; errors stop the search."""

    def __init__(self, positions, where, least):
        self.positions, self.least = positions, least
        self.lat, self.lon, self.position = where
        self.error = 0

    def look(self, jd, keep=False):
        error, r = self.positions.at(jd, keep)
        if error:
            self.error = self.error or error
            return -90.0, 0.0
        g = gmst(jd)
        x = math.cos(g) * r[0] + math.sin(g) * r[1]
        y = -math.sin(g) * r[0] + math.cos(g) * r[1]
        d = (x - self.position[0], y - self.position[1], r[2] - self.position[2])
        sl, cl = math.sin(self.lat), math.cos(self.lat)
        so, co = math.sin(self.lon), math.cos(self.lon)
        east = -so * d[0] + co * d[1]
        north = -sl * co * d[0] - sl * so * d[1] + cl * d[2]
        up = cl * co * d[0] + cl * so * d[1] + sl * d[2]
        return math.atan2(up, math.hypot(east, north)) / DEG, math.atan2(east, north) / DEG % 360

    def f(self, jd):
        return self.look(jd)[0] - self.least

    def crossing(self, low, high):
        while abs(high - low) > TOLERANCE:
            middle = 0.5 * (low + high)
            if self.f(middle) >= 0:
                high = middle
            else:
                low = middle
        return high

    def highest(self, a, b):
        ratio = (math.sqrt(5) - 1) / 2
        c, d = b - ratio * (b - a), a + ratio * (b - a)
        fc, fd = self.f(c), self.f(d)
        while b - a > TOLERANCE:
            if fc > fd:
                b, d, fd = d, c, fc
                c = b - ratio * (b - a)
                fc = self.f(c)
            else:
                a, c, fc = c, d, fd
                d = a + ratio * (b - a)
                fd = self.f(d)
        return c if fc > fd else d

    def passes(self, start=START, days=DAYS):
        """('always', az, el), or a list of (aos, los, top elevation), or ('error', code)."""
        end = start + days
        times = [start + k * STEP for k in range(int(days / STEP) + 2)]
        values = [self.look(t, True)[0] - self.least for t in times]
        found = []
        k = 0
        if values[0] >= 0:
            while k + 1 < len(values) and values[k + 1] >= 0:
                k += 1
            if k + 1 == len(values):
                az = self.look(start)[1]
                return ('always', az, values[0] + self.least)
        while k + 1 < len(times):
            if values[k] < 0 <= values[k + 1]:
                aos = self.crossing(times[k], times[k + 1])
                if aos > end:
                    break
                j, t = k + 1, times[k + 1]
                samples = [(values[k + 1], t)]
                while True:
                    t += STEP
                    v = self.f(t)
                    if v < 0:
                        break
                    samples.append((v, t))
                los = self.crossing(t, t - STEP)
                best = max(range(len(samples)), key=lambda i: samples[i][0])
                a = samples[best - 1][1] if best > 0 else aos
                b = samples[best + 1][1] if best + 1 < len(samples) else los
                top = self.look(self.highest(a, b))[0]
                found.append((aos, los, top))
                while k + 1 < len(times) and times[k + 1] <= los:
                    k += 1
                continue
            if 0 < k and values[k - 1] <= values[k] > values[k + 1] and -3 < values[k] < 0:
                peak = self.highest(times[k - 1], times[k + 1])
                if self.f(peak) >= 0:
                    aos = self.crossing(times[k - 1], peak)
                    if aos <= end:
                        found.append((aos, self.crossing(times[k + 1], peak),
                                      self.look(peak)[0]))
            k += 1
        if self.error:
            return ('error', self.error)
        return found


def probe_answers(probe, database, least, locators):
    out = subprocess.run([probe, database, repr(START), repr(DAYS), repr(least)] + locators,
                         capture_output=True, text=True, check=True).stdout
    answers, key = {}, None
    for line in out.splitlines():
        fields = line.split(' ', 1)
        if fields[0] == 'sat':
            key = fields[1]
            answers[key] = []
        elif fields[0] == 'pass':
            v = [float(x) for x in fields[1].split()]
            answers[key].append((v[0], v[2], v[6]))
        elif fields[0] == 'always':
            answers[key] = ('always',) + tuple(float(x) for x in fields[1].split())
        else:
            answers[key] = ('error', fields[1])
    return answers


WORST = {'aos': 0.0, 'los': 0.0, 'top': 0.0}


def compare(key, least, mine, theirs, failures):
    if isinstance(mine, tuple) or isinstance(theirs, tuple):
        kinds = (mine[0] if isinstance(mine, tuple) else 'passes',
                 theirs[0] if isinstance(theirs, tuple) else 'passes')
        if kinds[0] != kinds[1] or (kinds[0] == 'error' and int(mine[1]) != theirs[1]):
            failures.append('%s: %s here, %s from the reference' % (key, mine, theirs))
        elif kinds[0] == 'always' and abs(mine[2] - theirs[2]) > 0.1:
            failures.append('%s: always in view at %.2f, reference %.2f'
                            % (key, mine[2], theirs[2]))
        return 0
    grazing = lambda p: p[2] - least < 0.1
    i = j = matched = 0
    while i < len(mine) or j < len(theirs):
        a = mine[i] if i < len(mine) else None
        b = theirs[j] if j < len(theirs) else None
        if a and b and abs(a[0] - b[0]) * 86400 < 60:
            da, dl, de = abs(a[0] - b[0]) * 86400, abs(a[1] - b[1]) * 86400, abs(a[2] - b[2])
            for name, value in (('aos', da), ('los', dl), ('top', de)):
                WORST[name] = max(WORST[name], value)
            if da > 2 or dl > 2 or de > 0.1:
                failures.append('%s: pass at %.6f off by AOS %.2f s, LOS %.2f s, top %.3f deg'
                                % (key, b[0], da, dl, de))
            i, j, matched = i + 1, j + 1, matched + 1
        elif a and (not b or a[0] < b[0]):
            if not grazing(a):
                failures.append('%s: pass at %.6f (top %.2f) found here only' % (key, a[0], a[2]))
            i += 1
        else:
            if not grazing(b):
                failures.append('%s: pass at %.6f (top %.2f) found by the reference only'
                                % (key, b[0], b[2]))
            j += 1
    return matched


def main():
    probe, database = sys.argv[1], sys.argv[2]
    records = read_database(database)
    answers = {}
    for least in sorted({least for _, least in OBSERVERS}):
        locators = [loc for loc, l in OBSERVERS if l == least]
        answers.update(probe_answers(probe, database, least, locators))
    failures, matched = [], 0
    for number, (name, elements) in enumerate(records):
        sat = reference_model(elements)
        positions = Positions(sat)
        for locator, least in OBSERVERS:
            key = '%d|%s' % (number, locator)
            if sat.error:
                theirs = ('error', sat.error)
            else:
                theirs = Sky(positions, observer(locator), least).passes()
            matched += compare(name + ' ' + key, least, answers[key], theirs, failures)
    print('%d satellites, %d observers: %d passes matched; worst AOS %.3f s, LOS %.3f s, '
          'highest elevation %.4f deg' % (len(records), len(OBSERVERS), matched, WORST['aos'],
                                          WORST['los'], WORST['top']))
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


def predict(database, name, locator, start, days, least):
    for record_name, elements in read_database(database):
        if record_name == name.upper():
            sky = Sky(Positions(reference_model(elements)), observer(locator), float(least))
            for found in sky.passes(float(start), float(days)):
                print(*found)
            return 0
    print(name, 'not found')
    return 1


def timetable(database, locator, start, days, least, kinds='all'):
    start, days, least = float(start), float(days), float(least)
    rows = []
    for record_name, elements in read_database(database):
        if abs(start - elements['epoch']) > 30:
            continue
        sat = reference_model(elements)
        if sat.error or (kinds == 'low' and sat.method == 'd'):
            continue
        found = Sky(Positions(sat), observer(locator), least).passes(start, days)
        if isinstance(found, list):
            rows += [(aos, los, top, record_name) for aos, los, top in found]
    for row in sorted(rows):
        print(*row)
    return 0


if __name__ == '__main__':
    if sys.argv[1] == '--predict':
        sys.exit(predict(*sys.argv[2:8]))
    if sys.argv[1] == '--timetable':
        sys.exit(timetable(*sys.argv[2:8]))
    sys.exit(main())
