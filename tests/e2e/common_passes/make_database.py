#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""SATEL.DAT for the pass cases: the real 2018 database as FBB's updater made it (years in two
digits, 18 for 2018), and one record more, "DECAYED SAT", whose perigee lies below the
Earth's surface.

Usage: make_database.py OUTPUT
"""
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
data = bytearray(open(os.path.join(here, '../../data/real-2018/SATEL.DAT'), 'rb').read())
decayed = bytearray(data[0:138])
decayed[0:17] = b'DECAYED SAT'.ljust(17, b' ')
struct.pack_into('<d', decayed, 52, 0.05)   # eccentricity
struct.pack_into('<d', decayed, 68, 0.0)    # mean anomaly: at perigee
struct.pack_into('<d', decayed, 84, 16.4)   # mean motion, revolutions per day
struct.pack_into('<i', decayed, 126, 99999)
open(sys.argv[1], 'wb').write(bytes(data + decayed))
