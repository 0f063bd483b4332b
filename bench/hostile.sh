#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Peak memory and time of the server over the largest hostile messages (not a test).
#
#   bench/hostile.sh [KEPSRV]      (default build/kepsrv; make build first)
#
# Each message is generated in a scratch folder and answered once under /usr/bin/time -v;
# the table gives the wall-clock time, the peak resident set and the bytes appended.
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
KEPSRV=$(cd "$(dirname "${1:-$ROOT/build/kepsrv}")" && pwd)/$(basename "${1:-kepsrv}")
"$ROOT/tools/ensure-prereqs.sh" time || exit 1
[ -x "$KEPSRV" ] || { echo "no $KEPSRV: run make build first" >&2; exit 1; }
SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
cd "$SCRATCH" || exit 1
cp "$ROOT"/tests/e2e/common/* .
HEAD=$'SP KEPSRV < N0ABC\r\nHostile\r\n'
source "$ROOT/tests/hardening/message_lines.sh"

configure() {
  printf '; bench\r\nSATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nKEPSRV\r\n%s\r\n' "$1" > KEPSRV.CFG
}

measure() {
  local what=$1 file=$2
  rm -f MAIL.IN KEPSRV.LOG
  /usr/bin/time -v "$KEPSRV" "$file" 2> TIME.TXT
  local wall rss
  wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' TIME.TXT)
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' TIME.TXT)
  printf '%-44s %9s %9s KiB %12s %12s\n' "$what" "$wall" "$rss" "$(stat -c %s "$file")" \
    "$(stat -c %s MAIL.IN)"
}

printf '%-44s %9s %13s %12s %12s\n' message "wall" "peak RSS" "message B" "MAIL.IN B"
configure 4567
{ printf '%s' "$HEAD"; lines 1000000 /x -x - /EXIT /; printf '=TWIN\r\n/EX\r\n'; } > PASSED.TXT
measure "1,000,000 lines passed over, then =TWIN" PASSED.TXT
{ printf '%s' "$HEAD"; lines 1000000 hello; } > UNKNOWN.TXT
measure "1,000,000 unknown commands, no end line" UNKNOWN.TXT
x=$(printf '%*s' 100000 '' | tr ' ' x)
for line in "SP KEPSRV < N0ABC$x" "S$x" "=TWIN$x" "#100$x" "?$x" "*$x" "$x"; do
  printf '%s\r\n' "$line"
done > LONG.TXT
measure "lines of 100,000 characters" LONG.TXT
{ printf '%s' "$HEAD"; lines 1000000 '?' '*'; } > REQUESTS.TXT
measure "1,000,000 '?' and '*', limit 4567" REQUESTS.TXT
configure 0
{ printf '%s' "$HEAD"; lines 1000000 '#12345'; } > OVERFLOW.TXT
measure "1,000,000 searches, limit 0 (only overflow)" OVERFLOW.TXT
configure 65432
measure "1,000,000 '?' and '*', limit 65432" REQUESTS.TXT
configure 999999999
measure "1,000,000 '?' and '*', limit 999999999" REQUESTS.TXT
configure 4567
for ((i = 0; i < 14; i++)); do cat SATEL.DAT SATEL.DAT > TWO && mv TWO SATEL.DAT; done
{ printf '%s' "$HEAD"; printf '*\r\n/EX\r\n'; } > LIST.TXT
measure "list of 98,304 satellites, limit 4567" LIST.TXT
