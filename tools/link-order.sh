#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Writes server/link_order.txt, the order in which the static kepsrv is linked: the functions
# its runs execute, in the order they are first entered, the typical message's first (a
# message of five commands against the real database, the log there from a run before and
# no MAIL.IN, as in a BBS), then those that the sample message with MAIL.IN still there, a
# first run with no log yet and the satellite list add. Run it after a change that renames,
# adds or removes much of what a typical run executes; an order that has grown stale only
# costs time (the link passes over the names it no longer finds).
#
#   tools/link-order.sh KEPSRV FIRST_EXECUTED
#
# KEPSRV is a static kepsrv (make build's), FIRST_EXECUTED bench's kepsrv_first_executed
# (make link-order builds both and runs this).
set -eu
[ $# -eq 2 ] || { echo "usage: $0 KEPSRV FIRST_EXECUTED" >&2; exit 2; }
source_root=$(cd "$(dirname "$0")/.." && pwd)
kepsrv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tracer=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
for program in "$kepsrv" "$tracer"; do
  [ -x "$program" ] || { echo "$0: no program at $program" >&2; exit 1; }
done
if file -L "$kepsrv" 2>/dev/null | grep -q dynamic; then
  echo "$0: $kepsrv is linked dynamically; the order is for the static program" >&2
  exit 1
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-order.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
nm -n -S --defined-only "$kepsrv" > "$scratch/symbols"
cp "$source_root/tests/data/real-2018/SATEL.DAT" "$source_root/examples/KEPSRV.CFG" \
   "$source_root/examples/KEPSRV.HLP" "$scratch/"
cd "$scratch"

# message FILE LINE...: a message to KEPSRV with these commands, CR LF text.
message() {
  file=$1
  shift
  { printf 'SP KEPSRV < N0CALL\r\nKeps\r\n'
    for line in "$@"; do printf '%s\r\n' "$line"; done
    printf '/EX\r\n'; } > "$file"
}
message TYPICAL.TXT "=NOAA 19" "#25544" "-N" "=OSCAR 7 (AO-7)" "?"
message LIST.TXT "*"
cp "$source_root/examples/MESSAGE.TXT" SAMPLE.TXT

# trace MESSAGE: the functions of one run, in the order they are first entered.
trace() {
  "$tracer" symbols "$kepsrv" "$1" >> entered || {
    echo "$0: the run of $1 could not be traced" >&2
    exit 1
  }
}
"$kepsrv" TYPICAL.TXT > /dev/null 2>&1 || true
rm -f MAIL.IN
trace TYPICAL.TXT
trace SAMPLE.TXT
rm -f MAIL.IN KEPSRV.LOG
trace TYPICAL.TXT
trace LIST.TXT

output=$source_root/server/link_order.txt
{
  echo "# The order in which the static kepsrv is linked, the functions a typical run executes"
  echo "# first; written by tools/link-order.sh (make link-order), not by hand."
  awk '!seen[$0]++' entered
} > "$output.new"
mv "$output.new" "$output"
echo "$output: $(($(wc -l < "$output") - 2)) functions"
