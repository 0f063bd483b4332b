#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The orbit model against the published verification set, which python3-sgp4 ships.

Every position of tcppver.out (the reference's output for SGP4-VER.TLE in the improved mode)
must come out of the project's model within 1 m, except where the reference library itself
refuses the elements at that time (33334 at its epoch, whose perturbed eccentricity is out of
range): there the model must refuse them too. Usage: verification_set.py PROBE
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference  # noqa: E402

TOLERANCE_KM = 0.001


def read_cases(tle_path):
    """(elements, the reference's model) for each element set."""
    lines = [l.rstrip('\n') for l in open(tle_path) if l[:1] in '12']
    cases = []
    for first, second in zip(lines[0::2], lines[1::2]):
        reference_model = Satrec.twoline2rv(first, second[:69])
        cases.append((reference.elements_of_tle(first, second), reference_model))
    return cases


def read_expected(out_path):
    """{catalog: [(t, x, y, z)]} from tcppver.out, in order, one group per element set."""
    groups = []
    for line in open(out_path):
        fields = line.split()
        if len(fields) == 2 and fields[1] == 'xx':
            groups.append([])
        elif fields:
            groups[-1].append(tuple(float(v) for v in fields[:4]))
    return groups


def main():
    probe = sys.argv[1]
    folder = reference.sgp4_folder()
    if folder is None:
        print('SKIP: python3-sgp4 is not installed for /usr/bin/python3')
        return 0
    global Satrec
    from sgp4.api import Satrec
    cases = read_cases(os.path.join(folder, 'SGP4-VER.TLE'))
    expected = read_expected(os.path.join(folder, 'tcppver.out'))
    answers = reference.run_probe(probe, [(e, [t for t, *_ in g]) for (e, _), g in
                                          zip(cases, expected)])
    worst, failures, compared = 0.0, [], 0
    for (elements, model), group, answer in zip(cases, expected, answers):
        for (t, x, y, z), got in zip(group, answer):
            refused = model.sgp4_tsince(t)[0] != 0
            if refused or got is None:
                if refused != (got is None):
                    failures.append('#%s t=%.1f: refused by %s only' % (
                        elements['catalog'], t, 'the reference' if refused else 'the model'))
                continue
            error = math.dist((x, y, z), got[:3])
            compared += 1
            worst = max(worst, error)
            if error > TOLERANCE_KM:
                failures.append('#%s t=%.1f: %.6f km off' % (elements['catalog'], t, error))
    print('%d positions compared, worst %.3f mm' % (compared, worst * 1e6))
    for failure in failures:
        print('FAIL:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
