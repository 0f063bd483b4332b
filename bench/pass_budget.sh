#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The costliest pass messages, each answered once under /usr/bin/time: wall time, CPU time
# (user and system), peak memory, and the reply against its limit (not a test).
#
#   bench/pass_budget.sh KEPSRV MAKE_CATALOGUE [SCRATCH]
#
# (1) '!* JO62QM 2018-01-21 18:00' against 100,000 low orbits of the 20 days before, at the
#     default settings, and (2) at hours=48, maxpasses=200; (3) and (4) the same against
#     100,000 geostationary orbits; (5) 200 such lines against the real 150 satellites at a
#     limit of 999999999; (6) 10,000 '!NAME' lines at days=7 against the 100,000 low orbits,
#     the same limit; then against 10,000 satellites of the usual kinds (low, navigation,
#     geostationary, Molniya, transfer orbits, debris) and 10,000 low orbits, each of the 20
#     days before, at hours=48 and a limit of 65432: (7) and (8) one '!*' at maxpasses 40
#     and 200, (9) 20 '!*' lines the same, answered from the first, (10) 20 '!*' lines of
#     20 starts an hour apart, each predicted until the budget is spent. Every run is passes=on, the limit 4567 unless said. The reply is the
#     message's body in MAIL.IN (less its head and trailer lines), which the limit
#     bounds but for the last line written and the overflow note. The catalogues are made in
#     SCRATCH (default: a fresh temporary folder, removed at the end) unless already there.
set -u
export LC_ALL=C
KEPSRV=${1:?usage: bench/pass_budget.sh KEPSRV MAKE_CATALOGUE [SCRATCH]}
MAKE_CATALOGUE=${2:?usage: bench/pass_budget.sh KEPSRV MAKE_CATALOGUE [SCRATCH]}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
REAL=${BENCH_REAL_DATA:-$ROOT/tests/data/real-2018}/SATEL.DAT
fail() { echo "pass_budget: $*" >&2; exit 1; }
for f in "$KEPSRV" "$MAKE_CATALOGUE" /usr/bin/time; do [ -x "$f" ] || fail "no program $f"; done
[ -f "$REAL" ] || fail "no real database $REAL"
KEPSRV=$(cd "$(dirname "$KEPSRV")" && pwd)/$(basename "$KEPSRV")
if [ -n "${3:-}" ]; then
  SCRATCH=$3
  mkdir -p "$SCRATCH" || fail "cannot make $SCRATCH"
else
  SCRATCH=$(mktemp -d) || fail "cannot make a temporary folder"
  trap 'rm -rf "$SCRATCH"' EXIT
fi
SCRATCH=$(cd "$SCRATCH" && pwd)

# catalogue FOLDER COUNT MIX
catalogue() {
  if [ ! -f "$SCRATCH/$1/complete" ]; then
    mkdir -p "$SCRATCH/$1" && "$MAKE_CATALOGUE" "$SCRATCH/$1" "$2" "$3" &&
      touch "$SCRATCH/$1/complete" || fail "the $1 catalogue could not be written"
  fi
}
catalogue low 100000 low
catalogue geostationary 100000 geostationary
catalogue recent10k 10000 recent
catalogue low10k 10000 low

TIMETABLE='!* JO62QM 2018-01-21 18:00'

# run NAME DATABASE LIMIT SETTINGS: the message read from standard input.
run() {
  local name=$1 database=$2 limit=$3 settings=$4 dir=$SCRATCH/run
  rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
  ln -s "$database" "$dir/SATEL.DAT"
  printf '; pass budget\r\nSATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\nKEPSRV\r\n%s\r\npasses=on\r\n' \
    "$limit" > "$dir/KEPSRV.CFG"
  printf '%s' "$settings" | tr ' ' '\n' | sed '/^$/d; s/$/\r/' >> "$dir/KEPSRV.CFG"
  printf 'KEPSRV help\r\n' > "$dir/KEPSRV.HLP"
  { printf 'SP KEPSRV < N0ABC\r\nPasses\r\n'; awk '{ printf "%s\r\n", $0 }'; printf '/EX\r\n'; } \
    > "$dir/MESSAGE.TXT"
  (cd "$dir" && /usr/bin/time -f '%e %U %S %M' -o TIME.TXT "$KEPSRV" MESSAGE.TXT \
    > /dev/null 2>&1 < /dev/null)
  local wall user system peak
  read -r wall user system peak < "$dir/TIME.TXT"
  # The body: after the two head lines, before the trailer's blank, greeting, /EX and "#".
  local body
  body=$(head -n -4 "$dir/MAIL.IN" | tail -n +3 | wc -c)
  local note=""
  grep -q 'Remaining lines not processed' "$dir/MAIL.IN" && note="(limit reached)"
  printf '%-52s %6ss %6ss %7.1f MB %10s %10s %s\n' "$name" "$wall" \
    "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')" \
    "$(awk -v k="$peak" 'BEGIN { print k * 1024 / 1e6 }')" "$body" "$limit" "$note"
}

echo "$KEPSRV, one run each, in $SCRATCH/run"
printf '%-52s %7s %7s %10s %10s %10s\n' message wall CPU "peak mem" "reply B" "limit B"
echo "$TIMETABLE" | run "(1) one '!*', 100,000 low orbits" "$SCRATCH/low/SATEL.DAT" 4567 ""
echo "$TIMETABLE" | run "(2) the same, hours=48 maxpasses=200" "$SCRATCH/low/SATEL.DAT" 4567 \
  "hours=48 maxpasses=200"
echo "$TIMETABLE" | run "(3) one '!*', 100,000 geostationary" \
  "$SCRATCH/geostationary/SATEL.DAT" 4567 ""
echo "$TIMETABLE" | run "(4) the same, hours=48 maxpasses=200" \
  "$SCRATCH/geostationary/SATEL.DAT" 4567 "hours=48 maxpasses=200"
for ((i = 0; i < 200; i++)); do echo "$TIMETABLE"; done |
  run "(5) 200 '!*', real 150 satellites" "$REAL" 999999999 ""
awk 'NR % 2 == 1 { names[n++] = $0 } END { for (i = 0; i < 10000; i++)
       printf "!%s JO62QM 2018-01-21 18:00\n", names[i % n] }' "$SCRATCH/low/names.txt" |
  run "(6) 10,000 '!NAME', days=7, 100,000 low orbits" "$SCRATCH/low/SATEL.DAT" 999999999 \
    "days=7"
for mix in recent10k low10k; do
  database=$SCRATCH/$mix/SATEL.DAT
  kinds="usual kinds"
  [ "$mix" = low10k ] && kinds="low orbits"
  echo "$TIMETABLE" | run "(7) one '!*', 10,000 $kinds, hours=48" "$database" 65432 "hours=48"
  echo "$TIMETABLE" | run "(8) the same, maxpasses=200" "$database" 65432 \
    "hours=48 maxpasses=200"
  for ((i = 0; i < 20; i++)); do echo "$TIMETABLE"; done |
    run "(9) 20 '!*' alike, the same" "$database" 65432 "hours=48"
  for ((i = 0; i < 20; i++)); do printf '!* JO62QM 2018-01-21 %02d:00\n' "$i"; done |
    run "(10) 20 '!*' of 20 starts, the same" "$database" 65432 "hours=48"
done
