#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""kepsrv's '-N' answers for catalog numbers beyond five digits, read back by python3-sgp4.

    tests/satdat/omm_readback.py SATDAT KEPSRV

renumbered.json (python3-sgp4's own OMM export of three real sets, numbered 123456, 339999
and 400000) is imported with satdat; kepsrv answers '-N' for each. python3-sgp4's two-line
reader must take the Alpha-5 answers of 123456 and 339999 and find in them the catalog number
and every element of the OMM, to the digits that the two-line form prints (the epoch within a
millisecond); 400000 must get the one line that says the format cannot hold it.
Prints "SKIP: reason" and passes when /usr/bin/python3 cannot import python3-sgp4.
"""
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime

try:
    from sgp4.api import Satrec
    from sgp4.conveniences import sat_epoch_datetime
except ImportError:
    print('SKIP: /usr/bin/python3 cannot import python3-sgp4 (make test installs it)')
    sys.exit(0)

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, '..', 'data', 'omm', 'renumbered.json')
CONFIG = b'SATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nTEST\r\n65432\r\n'


def answer(satdat, kepsrv, folder):
    subprocess.run([satdat, 'import', '-o', 'SATEL.DAT', FIXTURE], cwd=folder, check=True,
                   stderr=subprocess.DEVNULL)
    for name, text in (('KEPSRV.CFG', CONFIG), ('KEPSRV.HLP', b'Help.\r\n'),
                       ('MESSAGE.TXT', b'SP KEPSRV < N0CALL\r\nKeps\r\n-N\r\n#123456\r\n'
                                       b'#339999\r\n#400000\r\n/EX\r\n')):
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(text)
    subprocess.run([kepsrv, 'MESSAGE.TXT'], cwd=folder, check=True)
    with open(os.path.join(folder, 'MAIL.IN'), 'rb') as f:
        return f.read().decode('cp437').split('\r\n')


def check(message, sat, failures):
    name = message['OBJECT_NAME']
    degrees = math.degrees
    pairs = [('NORAD_CAT_ID', sat.satnum, message['NORAD_CAT_ID'], 0),
             ('INCLINATION', degrees(sat.inclo), message['INCLINATION'], 4),
             ('RA_OF_ASC_NODE', degrees(sat.nodeo), message['RA_OF_ASC_NODE'], 4),
             ('ECCENTRICITY', sat.ecco, message['ECCENTRICITY'], 7),
             ('ARG_OF_PERICENTER', degrees(sat.argpo), message['ARG_OF_PERICENTER'], 4),
             ('MEAN_ANOMALY', degrees(sat.mo), message['MEAN_ANOMALY'], 4),
             ('MEAN_MOTION', sat.no_kozai * 1440.0 / (2.0 * math.pi), message['MEAN_MOTION'], 8),
             ('MEAN_MOTION_DOT', sat.ndot * 1440.0 * 1440.0 / (2.0 * math.pi),
              message['MEAN_MOTION_DOT'], 8),
             ('ELEMENT_SET_NO', sat.elnum, message['ELEMENT_SET_NO'], 0),
             ('REV_AT_EPOCH', sat.revnum, message['REV_AT_EPOCH'], 0)]
    for keyword, got, want, decimals in pairs:
        if '%.*f' % (decimals, got) != '%.*f' % (decimals, want):
            failures.append('%s: %s %r, not %r' % (name, keyword, got, want))
    epoch = datetime.strptime(message['EPOCH'], '%Y-%m-%dT%H:%M:%S.%f')
    off = abs((sat_epoch_datetime(sat).replace(tzinfo=None) - epoch).total_seconds())
    if off > 1e-3:
        failures.append('%s: the epoch is %.6f s off' % (name, off))


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: omm_readback.py SATDAT KEPSRV')
    with open(FIXTURE, encoding='utf-8') as f:
        messages = {m['NORAD_CAT_ID']: m for m in json.load(f)}
    folder = tempfile.mkdtemp(prefix='kepsrv-omm-')
    try:
        lines = answer(sys.argv[1], sys.argv[2], folder)
    finally:
        shutil.rmtree(folder)
    failures = []
    for number, letter in ((123456, 'C3456'), (339999, 'Z9999')):
        message = messages[number]
        at = lines.index(message['OBJECT_NAME'])
        line1, line2 = lines[at + 1], lines[at + 2]
        if line1[2:7] != letter or line2[2:7] != letter:
            failures.append('%d is not written %s: %r' % (number, letter, line1))
        check(message, Satrec.twoline2rv(line1, line2), failures)
    fixed = ('%s: catalog number 400000 does not fit the two-line format; send -A for these '
             'elements.' % messages[400000]['OBJECT_NAME'])
    # Written wrapped at a blank, as every line longer than the BBS's 79-byte pieces.
    if fixed not in [' '.join(lines[at:at + 2]) for at in range(len(lines))]:
        failures.append('no line %r' % fixed)
    for failure in failures:
        print('FAIL: ' + failure)
    sys.exit(1 if failures else 0)


if __name__ == '__main__':
    main()
