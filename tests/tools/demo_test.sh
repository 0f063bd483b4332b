#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The demo as `make demo` runs it: every request of the sample message is answered from the
# database that satdat built from the example keps.
#
#   demo_test.sh DEMO_SCRIPT KEPSRV_BINARY
set -u
[ $# -eq 2 ] || { echo "usage: $0 DEMO_SCRIPT KEPSRV_BINARY" >&2; exit 2; }
out=$(mktemp "${TMPDIR:-/tmp}/kepsrv-demo-out.XXXXXX")
trap 'rm -f "$out"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$1" "$2" >"$out" 2>&1 || fail "the demo ended with exit code $?"
# One line of each answer, as it stands in MAIL.IN (with its CR removed).
for line in \
    'SATEL.DAT: 150 records from 150 sets read: 150 new, 0 updated, 0 unchanged, 0 dropped' \
    'Satellite: ISS (ZARYA)' \
    'Satellite: FUNCUBE-1 (AO-73)' \
    'MODE: NASA 2-line Keplers.' \
    '2 40967  64.7773 286.4599 0190770   1.5645 358.6014 14.75622874 31524' \
    '1 27607U  0   0   18020.85805703 -.00000024  00000-0  00000-0 0  9996' \
    '2 43013  98.7126 321.4710 0000893  65.9680 294.1589 14.19549727  9015' \
    'MODE: Uncommented AMSAT Keplers.' \
    'Satellite: NOAA 18' \
    'Help text sent separately.' \
    'List of known satellites sent.' \
    'KEPSRV BBS Satellite List: Part 1'; do
  grep -qxF -- "$line" "$out" || fail "no line '$line'"
done
grep -q '^  150:   40902 .* ZDPS 2B$' "$out" || fail "the list does not end in ZDPS 2B"
grep -q ': End of message\.$' "$out" || fail "the run log has no end of message"
! grep -q 'not found' "$out" || fail "a satellite of the sample message was not found"
[ "$failures" -eq 0 ] || { echo "---- demo output"; cat "$out"; }
[ "$failures" -eq 0 ]
