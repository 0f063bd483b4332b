#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Writes the small satellite database shared by the end-to-end cases (common/SATEL.DAT), and
the same records in the 150-byte layout of the BBS's 64-bit Linux updater
(cases/wide_database/given/SATEL.DAT).

Run it again only to change the fixtures; the cases compare against their records."""
import struct, sys, os

def record(name, year, day, incl, raan, ecc, argp, ma, mm, decay, rev, cat, elset, name_pad=b"\0"):
    raw = name.encode("latin-1")[:17]
    rec = bytearray(138)
    rec[0:len(raw)] = raw
    for i in range(len(raw), 17):
        rec[i] = name_pad[0]
    struct.pack_into("<H", rec, 18, year)
    struct.pack_into("<d", rec, 20, day)
    for off, v in ((36, incl), (44, raan), (52, ecc), (60, argp), (68, ma), (84, mm), (92, decay)):
        struct.pack_into("<d", rec, off, v)
    struct.pack_into("<i", rec, 100, rev)
    struct.pack_into("<i", rec, 126, cat)
    struct.pack_into("<i", rec, 130, elset)
    return bytes(rec)

RECORDS = [
    record("SAT-7", 94, 123.45678901, 98.7654, 210.1234, 0.0012345, 45.6789, 314.1593,
           14.29876543, 0.00000123, 23456, 12345, 512),
    record("ao-10", 18, 20.5, 26.9, 150.25, 0.6, 10.5, 355.25, 2.0584, -0.00000123, 26789, 14129, 0,
           name_pad=b" "),
    record("TWIN", 2018, 1.0, 51.6, 10.0, 0.0001, 20.0, 30.0, 15.5, 0.00001, 100, 100, 999),
    record("TWIN", 2018, 2.0, 51.7, 11.0, 0.0002, 21.0, 31.0, 15.6, 0.00002, 101, 101, 998),
    record("Oscar 13", 1996, 60.25, 57.0, 200.0, 0.7, 180.0, 0.0, 2.09, 0.0, 5000, 19216, 77),
    record("NEWSAT", 2026, 300.75, 97.5, 1.5, 0.001, 90.0, 270.0, 15.1, 0.0002, 12, 182345, 3),
]

def widened(rec, last_update=1516406400):
    """A 138-byte record as the 64-bit updater stores it: revolution, last update and catalog
    number as 64-bit integers, every other byte moved to its new place."""
    wide = lambda b: struct.pack("<q", struct.unpack("<i", b)[0])
    return (rec[0:100] + wide(rec[100:104]) + rec[104:122] + struct.pack("<q", last_update) +
            wide(rec[126:130]) + rec[130:138])

def main(out, wide_out):
    with open(out, "wb") as f:
        for r in RECORDS:
            f.write(r)
    with open(wide_out, "wb") as f:
        for r in RECORDS:
            f.write(widened(r))

if __name__ == "__main__":
    here = os.path.dirname(__file__)
    main(os.path.join(here, "common", "SATEL.DAT"),
         os.path.join(here, "cases", "wide_database", "given", "SATEL.DAT"))
