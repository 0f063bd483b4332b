#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The package's update job (kepsrv-update, which kepsrv-update.service runs) on the files of
# the package unpacked in a scratch folder, with a scratch update.conf and KEPSRV.CFG and
# file:// URLs: 200 OMM sets with one bad set update the database KEPSRV.CFG names (merged,
# in its layout, the bad set named in the one line the run prints); a cut download, a
# download that fails and a usage error leave it as it was, byte for byte; a database that
# is missing or empty (as xfbbd makes it) is built from the download alone.
#
#   tests/package/update_job.sh PACKAGE.deb
set -u
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
src=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-update.XXXXXX")
trap 'rm -rf "$dir"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

dpkg-deb -x "$1" "$dir/pkg" || exit 1
job=$dir/pkg/usr/libexec/kepsrv/kepsrv-update
export PATH=$dir/pkg/usr/bin:$PATH
mkdir "$dir/sat"
db=$dir/sat/satel.dat
# KEPSRV.CFG as the package ships it, its database moved into the scratch folder.
sed "s|^\( *\)/var/lib/ax25/fbb/sat/satel.dat|\1$db|" "$dir/pkg/etc/kepsrv/KEPSRV.CFG" \
  > "$dir/KEPSRV.CFG"
grep -q "^ *$db\$" "$dir/KEPSRV.CFG" || { echo "FAIL: the shipped KEPSRV.CFG names no database"; exit 1; }
# update.conf as shipped, pointed at the scratch KEPSRV.CFG and at URL.
config() {
  sed -e "s|^url = .*|url = $1|" -e "s|^kepsrv-cfg = .*|kepsrv-cfg = $dir/KEPSRV.CFG|" \
    "$dir/pkg/etc/kepsrv/update.conf" > "$dir/update.conf"
}
# run URL: the job, its status in $status, its output in $dir/out and $dir/err.
run() {
  config "$1"
  "$job" --config "$dir/update.conf" >"$dir/out" 2>"$dir/err"
  status=$?
}

# 200 OMM sets of satellites the example keps do not have; the 137th has a mean motion that
# is no number, and the name of the 2nd is cut to the record's 17 characters (a note).
awk 'BEGIN {
  print "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ndm>"
  for (i = 1; i <= 200; i++) {
    printf "<omm id=\"CCSDS_OMM_VERS\" version=\"2.0\"><body><segment><metadata><OBJECT_NAME>TESTSAT %d%s</OBJECT_NAME><OBJECT_ID>2018-001A</OBJECT_ID>", i, i == 2 ? " OF A LONG NAME" : ""
    printf "<CENTER_NAME>EARTH</CENTER_NAME><REF_FRAME>TEME</REF_FRAME><TIME_SYSTEM>UTC</TIME_SYSTEM>"
    printf "<MEAN_ELEMENT_THEORY>SGP4</MEAN_ELEMENT_THEORY></metadata><data><meanElements>"
    printf "<EPOCH>2018-01-20T12:00:00.000000</EPOCH><MEAN_MOTION>%s</MEAN_MOTION>",
      i == 137 ? "fast" : sprintf("%.8f", 14 + i / 200)
    printf "<ECCENTRICITY>0.0012</ECCENTRICITY><INCLINATION>97.5</INCLINATION>"
    printf "<RA_OF_ASC_NODE>%.4f</RA_OF_ASC_NODE><ARG_OF_PERICENTER>90.0</ARG_OF_PERICENTER>", i
    printf "<MEAN_ANOMALY>%.4f</MEAN_ANOMALY></meanElements><tleParameters>", i + 10
    printf "<EPHEMERIS_TYPE>0</EPHEMERIS_TYPE><CLASSIFICATION_TYPE>U</CLASSIFICATION_TYPE>"
    printf "<NORAD_CAT_ID>%d</NORAD_CAT_ID><ELEMENT_SET_NO>999</ELEMENT_SET_NO>", 60000 + i
    printf "<REV_AT_EPOCH>1000</REV_AT_EPOCH><BSTAR>0.0001</BSTAR>"
    printf "<MEAN_MOTION_DOT>0.00001</MEAN_MOTION_DOT><MEAN_MOTION_DDOT>0</MEAN_MOTION_DDOT>"
    print "</tleParameters></data></segment></body></omm>"
  }
  print "</ndm>"
}' > "$dir/sets.xml"
head -c $(($(wc -c < "$dir/sets.xml") / 2)) "$dir/sets.xml" > "$dir/cut.xml"

satdat import -o "$db" "$src/examples/KEPS.TXT" 2>/dev/null || { echo "FAIL: satdat import"; exit 1; }
chmod 0664 "$db"
leftovers() { find "$dir/sat" -mindepth 1 ! -name satel.dat; }
records() { satdat dump "$db" 2>/dev/null | grep -c -E '^ *[0-9]+ '; }
before=$(records)
cp "$db" "$dir/before.dat"

# Left as it was: a cut download (no set read), a download that fails, a usage error.
for url in "file://$dir/cut.xml" "file://$dir/missing.xml"; do
  run "$url"
  [ $status -eq 1 ] || fail "$url: exit $status, not 1"
  cmp -s "$db" "$dir/before.dat" || fail "$url: the database changed"
  if [ "$(wc -l < "$dir/err")" -ne 1 ] || ! grep -q "^kepsrv-update: $db kept as it was: " "$dir/err"; then
    fail "$url: not the one line that keeps the database: $(cat "$dir/err")"
  fi
  [ ! -s "$dir/out" ] || fail "$url: standard output: $(cat "$dir/out")"
done
grep -q "download of file://$dir/missing.xml failed" "$dir/err" || fail "no reason for the failed download: $(cat "$dir/err")"
# The cut download's line names the fault that stopped it, not a note on a set before it.
run "file://$dir/cut.xml"
grep -q "not well-formed XML" "$dir/err" || fail "no reason for the cut download: $(cat "$dir/err")"
"$job" --config >/dev/null 2>&1
[ $? -eq 2 ] || fail "a usage error does not exit 2"
[ -z "$(leftovers)" ] || fail "left in the database's folder: $(leftovers)"

# 200 sets, one bad: merged with the 150 records there, the bad set named.
run "file://$dir/sets.xml"
[ $status -eq 0 ] || fail "200 sets: exit $status: $(cat "$dir/err")"
[ "$(records)" -eq $((before + 199)) ] || fail "200 sets: $(records) records, not $before + 199"
satdat dump "$db" 2>/dev/null | grep -q 'TESTSAT 200' || fail "200 sets: TESTSAT 200 not in the database"
satdat dump "$db" 2>/dev/null | grep -q 'ISS (ZARYA)' || fail "200 sets: the records there were not kept"
satdat dump "$db" 2>/dev/null | grep -q 'TESTSAT 137 ' && fail "200 sets: the bad set is in the database"
[ "$(stat -c %a "$db")" = 664 ] || fail "200 sets: the database's mode $(stat -c %a "$db"), not 664"
line=$(cat "$dir/out")
[ "$(wc -l < "$dir/out")" -eq 1 ] || fail "200 sets: not one line: $line"
case $line in
  "kepsrv-update: $db updated from file://$dir/sets.xml: "*" skipped (line "*"TESTSAT 137"*) ;;
  *) fail "200 sets: the line does not name the database, the source and the bad set: $line" ;;
esac
grep -q -E "(^|[^0-9])199 sets read" <<< "$line" || fail "200 sets: the line does not count 199 sets: $line"
grep -q -E "(^|[^0-9])1 sets? skipped" <<< "$line" || fail "200 sets: the line does not count 1 bad set: $line"
[ -z "$(leftovers)" ] || fail "left in the database's folder: $(leftovers)"

# A database that is missing, or empty as xfbbd makes it, is made from the download alone.
for start in missing empty; do
  rm -f "$db"
  [ $start = empty ] && : > "$db"
  run "file://$dir/sets.xml"
  [ $status -eq 0 ] || fail "$start database: exit $status: $(cat "$dir/err")"
  [ "$(records)" -eq 199 ] || fail "$start database: $(records) records, not 199"
done

[ $failed -eq 0 ] && echo "ok: the update job updates, keeps and names its bad sets"
exit $failed
