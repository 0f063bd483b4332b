#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes error_codes.txt: for each element set of SGP4-VER.TLE that the reference stops on (a
# catalog number and the start of its run, as one satellite is run over two ranges), the time
# it stops at and the error code it reports there, as Debian's python3-sgp4 gives them.
# Run with Debian's interpreter from this folder: /usr/bin/python3 error_codes.py
from sgp4.api import Satrec, WGS72


def element_sets(path):
    first = None
    with open(path) as lines:
        for line in lines:
            line = line.rstrip('\r\n')
            if line.startswith('1 '):
                first = line
            elif line.startswith('2 '):
                start, stop, step = line[69:].split()[:3]
                yield first, line[:69], start, float(stop), float(step)


# The reference's driver: the epoch first, then from start to stop by step, the last step cut
# short at stop, until the model reports an error.
def first_error(satrec, start, stop, step):
    error, _, _ = satrec.sgp4_tsince(0.0)
    if error:
        return 0.0, error
    t = start - step if abs(start) > 1e-8 else start
    while t < stop:
        t = min(t + step, stop)
        error, _, _ = satrec.sgp4_tsince(t)
        if error:
            return t, error
    return None


rows = []
for line1, line2, start, stop, step in element_sets('SGP4-VER.TLE'):
    satrec = Satrec.twoline2rv(line1, line2, WGS72)
    stopped = first_error(satrec, float(start), stop, step)
    if stopped:
        rows.append('%s %s %.8f %d' % (line2[2:7], start, stopped[0], stopped[1]))

with open('error_codes.txt', 'w') as out:
    out.write('# catalog, start of the run, minutes after the epoch, error code: where the\n')
    out.write('# reference stops\n')
    out.write('# (written by error_codes.py from python3-sgp4; see README)\n')
    out.write('\n'.join(rows) + '\n')
