#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The BBS's own 64-bit updater against satdat: satupdat turns the example keps into its
# 150-byte records, and convert-linfbb64 must give the 138-byte database that the BBS's
# updater is known to make from them, every byte but the date of the update.
#
#   satupdat_test.sh SATDAT_BINARY SOURCE_DIR
#
# satupdat is taken from the fbb package unpacked in FBB_PKG (default: fbb-pkg beside the
# binary, where the BBS's own tests unpack it); without it the test prints "SKIP: ...".
set -u
[ $# -eq 2 ] || { echo "usage: $0 SATDAT_BINARY SOURCE_DIR" >&2; exit 2; }
satdat=$1
source=$2
pkg=${FBB_PKG:-$(dirname "$satdat")/fbb-pkg}
satupdat=$pkg/usr/sbin/satupdat
[ -x "$satupdat" ] || { echo "SKIP: no satupdat in $pkg (the fbb package is not unpacked)"; exit 0; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-satupdat.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cp "$source/examples/KEPS.TXT" "$scratch/keps.txt"
cd "$scratch" || exit 1
# NASA format, and keep every set whatever its age.
timeout 60 "$satupdat" keps.txt /n /d999999 </dev/null >satupdat.out 2>&1 ||
  { echo "FAIL: satupdat: $(tail -n 1 satupdat.out)"; exit 1; }
[ "$(wc -c <satel.dat)" -eq 22500 ] || { echo "FAIL: satupdat wrote no 150 records"; exit 1; }
"$satdat" convert-linfbb64 satel.dat SATEL.DAT || exit 1
# Bytes 122 to 125 of each record hold the date of the update.
others=$(cmp -l SATEL.DAT "$source/tests/data/real-2018/SATEL.DAT" |
         awk '{ o = ($1 - 1) % 138; if (o < 122 || o > 125) print $1 }' | head -n 5)
[ "$(wc -c <SATEL.DAT)" -eq 20700 ] && [ -z "$others" ] ||
  { echo "FAIL: the converted database differs at bytes: $others"; exit 1; }
echo "satupdat's 150-byte records convert to the known database: ok"
