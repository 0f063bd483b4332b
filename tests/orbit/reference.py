# SPDX-License-Identifier: GPL-2.0-or-later
"""Shared by the orbit checks: the reference model (python3-sgp4) and the project's probe."""
import datetime
import importlib.util
import os
import subprocess

J2000 = 2451545.0


def sgp4_folder():
    """Where python3-sgp4 lives, or None when this python cannot import it."""
    module = importlib.util.find_spec('sgp4')
    return os.path.dirname(module.origin) if module else None


def julian_of_year_day(year, day):
    """Julian date of a year and a day of the year with its fraction (1.0 = 1 Jan 00:00)."""
    start = datetime.datetime(year, 1, 1) - datetime.datetime(2000, 1, 1, 12)
    return J2000 + start.days + start.seconds / 86400.0 + (day - 1.0)


def tle_number(text):
    """An exponent field such as ' 28098-4' or '-11606-4'."""
    text = text.strip()
    if not text:
        return 0.0
    sign = -1.0 if text[0] == '-' else 1.0
    text = text.lstrip('+-')
    mantissa, exponent = text[:-2], text[-2:]
    return sign * float('0.' + mantissa.strip()) * 10 ** int(exponent)


def elements_of_tle(first, second):
    year = int(first[18:20])
    year += 2000 if year < 57 else 1900
    return {
        'catalog': second[2:7].strip(),
        'epoch': julian_of_year_day(year, float(first[20:32])),
        'n': float(second[52:63]),
        'e': float('0.' + second[26:33].strip()),
        'i': float(second[8:16]),
        'raan': float(second[17:25]),
        'argp': float(second[34:42]),
        'm': float(second[43:51]),
        'bstar': tle_number(first[53:61]),
    }


def run_probe(probe, requests):
    """For each (elements, times): a list with (x, y, z, vx, vy, vz) or None per time."""
    text = ''
    for e, times in requests:
        fields = [e['epoch'], e['n'], e['e'], e['i'], e['raan'], e['argp'], e['m'], e['bstar']]
        text += ' '.join(repr(float(v)) for v in fields + list(times)) + '\n'
    out = subprocess.run([probe], input=text, capture_output=True, text=True, check=True).stdout
    answers, current = [], []
    for line in out.splitlines():
        if line == 'end':
            answers.append(current)
            current = []
            continue
        fields = line.split()
        current.append(None if fields[1] == 'error' else tuple(float(v) for v in fields[1:7]))
    return answers
