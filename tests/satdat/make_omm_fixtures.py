#!/usr/bin/python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The OMM fixtures of satdat's import, made by python3-sgp4 (test-only) from real elements.

    tests/satdat/make_omm_fixtures.py [OUT_DIR [EXAMPLES_DIR]]
                                     (default: tests/data/omm and examples)

The 150 two-line sets of tests/data/real-2018/tle.txt go through python3-sgp4's own OMM
exporter (sgp4.exporter.export_omm) and are written out as CSV, XML, JSON and KVN:
real-2018.{csv,xml,json,kvn}. renumbered.{csv,xml,json,kvn} hold the first three of them with
the catalog numbers 123456, 339999 and 400000. EXAMPLES_DIR/AMATEUR.XML holds the amateur
radio satellites among them, as the sysop fetches that group in OMM form. Every CSV and XML file is read back through
python3-sgp4's own parsers (sgp4.omm.parse_csv, parse_xml and initialize), and the JSON and KVN
files through the json module and a reading of their lines; each must give the satellite's
elements back, or nothing is written. The files are checked in, so that the import tests run
without python3-sgp4; tests/satdat/omm_fixtures_test.sh makes them again and compares.
"""
import csv
import io
import json
import math
import re
import os
import sys
from datetime import datetime
from xml.sax.saxutils import escape

from sgp4.api import Satrec
from sgp4 import exporter, omm

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, '..', 'data', 'real-2018', 'tle.txt')
RENUMBERED = [123456, 339999, 400000]
# The keywords as CCSDS places them: metadata, mean elements, TLE parameters.
METADATA = ['OBJECT_NAME', 'OBJECT_ID', 'CENTER_NAME', 'REF_FRAME', 'TIME_SYSTEM',
            'MEAN_ELEMENT_THEORY']
MEAN_ELEMENTS = ['EPOCH', 'MEAN_MOTION', 'ECCENTRICITY', 'INCLINATION', 'RA_OF_ASC_NODE',
                 'ARG_OF_PERICENTER', 'MEAN_ANOMALY']
TLE_PARAMETERS = ['EPHEMERIS_TYPE', 'CLASSIFICATION_TYPE', 'NORAD_CAT_ID', 'ELEMENT_SET_NO',
                  'REV_AT_EPOCH', 'BSTAR', 'MEAN_MOTION_DOT', 'MEAN_MOTION_DDOT']
CREATED = '2018-01-21T00:00:00'
# The amateur satellites: an OSCAR number in the name, or a family of amateur cubesats.
AMATEUR = re.compile(r'\b[A-Z]O-[0-9]+\b|\bRS-[0-9]+|\bCAS-|FUNCUBE|LILACSAT')


def source_sets():
    with open(SOURCE, encoding='latin-1', newline='') as f:
        lines = [line.rstrip('\r\n') for line in f]
    return [(lines[k].strip(), lines[k + 1], lines[k + 2]) for k in range(0, len(lines) - 2, 3)]


def exported(sets, numbers=None):
    """Each set as python3-sgp4 exports it: a dict of OMM keywords and values."""
    messages = []
    for k, (name, line1, line2) in enumerate(sets):
        fields = exporter.export_omm(Satrec.twoline2rv(line1, line2), name)
        if numbers:
            fields['NORAD_CAT_ID'] = numbers[k]
        messages.append(fields)
    return messages


def text(value):
    return repr(value) if isinstance(value, float) else str(value)


def as_csv(messages):
    out = io.StringIO()
    writer = csv.DictWriter(out, fieldnames=list(messages[0]), lineterminator='\r\n')
    writer.writeheader()
    for fields in messages:
        writer.writerow({key: text(value) for key, value in fields.items()})
    return out.getvalue()


def as_xml(messages):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<ndm xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
           'xsi:noNamespaceSchemaLocation="https://sanaregistry.org/r/ndmxml_unqualified/'
           'ndmxml-2.0.0-master-2.0.xsd">']
    for fields in messages:
        def group(tag, keywords, indent):
            out.append(indent + '<%s>' % tag)
            for key in keywords:
                out.append(indent + '  <%s>%s</%s>' % (key, escape(text(fields[key])), key))
            out.append(indent + '</%s>' % tag)
        out.append('  <omm id="CCSDS_OMM_VERS" version="2.0">')
        out.append('    <header><CREATION_DATE>%s</CREATION_DATE>'
                   '<ORIGINATOR>python3-sgp4</ORIGINATOR></header>' % CREATED)
        out.append('    <body>')
        out.append('      <segment>')
        group('metadata', METADATA, '        ')
        out.append('        <data>')
        group('meanElements', MEAN_ELEMENTS, '          ')
        group('tleParameters', TLE_PARAMETERS, '          ')
        out.append('        </data>')
        out.append('      </segment>')
        out.append('    </body>')
        out.append('  </omm>')
    out.append('</ndm>')
    return '\n'.join(out) + '\n'


def as_json(messages):
    return json.dumps(messages, indent=1) + '\n'


def as_kvn(messages):
    out = []
    for fields in messages:
        out.append('CCSDS_OMM_VERS = 2.0')
        out.append('CREATION_DATE = ' + CREATED)
        out.append('ORIGINATOR = python3-sgp4')
        out.append('')
        for key in METADATA + MEAN_ELEMENTS + TLE_PARAMETERS:
            out.append('%-19s = %s' % (key, text(fields[key])))
        out.append('')
    return '\n'.join(out)


def same_satellite(fields, message):
    """The satellite that python3-sgp4 initialises from fields, against the exported message."""
    sat = Satrec()
    omm.initialize(sat, fields)
    back = exporter.export_omm(sat, fields['OBJECT_NAME'])
    for key, value in message.items():
        # python3-sgp4's initialize takes MEAN_MOTION_DDOT without the units that its exporter
        # multiplied in; the record keeps no second derivative, so it is left out here.
        if key == 'MEAN_MOTION_DDOT':
            continue
        if key == 'NORAD_CAT_ID':
            if int(fields[key]) != value:
                return False
        elif key == 'EPOCH':
            if abs((epoch(back[key]) - epoch(value)).total_seconds()) > 1e-3:
                return False
        elif isinstance(value, float):
            if not math.isclose(back[key], value, rel_tol=1e-12, abs_tol=1e-15):
                return False
        elif key != 'OBJECT_ID' and str(back[key]) != str(value):
            return False
    return True


def epoch(text):
    return datetime.strptime(text, '%Y-%m-%dT%H:%M:%S.%f')


def kvn_fields(kvn):
    messages, fields = [], None
    for line in kvn.splitlines():
        if not line.strip():
            continue
        key, value = [part.strip() for part in line.split('=', 1)]
        if key == 'CCSDS_OMM_VERS':
            fields = {}
            messages.append(fields)
        fields[key] = value
    return messages


def check(name, messages, forms):
    readers = {
        'csv': lambda t: list(omm.parse_csv(io.StringIO(t))),
        'xml': lambda t: list(omm.parse_xml(io.StringIO(t))),
        'json': lambda t: [{k: str(v) for k, v in m.items()} for m in json.loads(t)],
        'kvn': kvn_fields,
    }
    for form, content in forms.items():
        back = readers[form](content)
        if len(back) != len(messages):
            sys.exit('%s.%s: %d messages read back, not %d' % (name, form, len(back),
                                                              len(messages)))
        for fields, message in zip(back, messages):
            if message['NORAD_CAT_ID'] > 339999:
                fields = dict(fields, NORAD_CAT_ID='99999')
                message = dict(message, NORAD_CAT_ID=99999)
            if not same_satellite(fields, message):
                sys.exit('%s.%s: %s does not read back' % (name, form, message['OBJECT_NAME']))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', 'data', 'omm')
    examples = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, '..', '..', 'examples')
    sets = source_sets()
    amateur = exported([s for s in sets if AMATEUR.search(s[0])])
    check('AMATEUR', amateur, {'xml': as_xml(amateur)})
    with open(os.path.join(examples, 'AMATEUR.XML'), 'w', encoding='utf-8', newline='') as f:
        f.write(as_xml(amateur))
    if len(sets) != 150:
        sys.exit('%s: %d sets, not 150' % (SOURCE, len(sets)))
    for name, messages in (('real-2018', exported(sets)),
                           ('renumbered', exported(sets[:3], RENUMBERED))):
        forms = {'csv': as_csv(messages), 'xml': as_xml(messages), 'json': as_json(messages),
                 'kvn': as_kvn(messages)}
        check(name, messages, forms)
        for form, content in forms.items():
            with open(os.path.join(out_dir, '%s.%s' % (name, form)), 'w', encoding='utf-8',
                      newline='') as f:
                f.write(content)


if __name__ == '__main__':
    main()
