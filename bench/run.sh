#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times whole runs of kepsrv beside what a sysop would use instead, and prints one line per
# scenario: kepsrv's median, the reference's median, their ratio, kepsrv's peak memory.
#
#   bench/run.sh BUILD_DIR [KEPSRV]
#
# BUILD_DIR, configured with -DKEPSRV_BENCH=ON, holds bench/kepsrv_make_catalogue and
# bench/kepsrv_benchmarks; the program timed is KEPSRV (default BUILD_DIR/kepsrv). Environment:
#   BENCH_RUNS       timed runs per side and scenario, the median is shown (default 5)
#   BENCH_MICRO      0 leaves out the micro-benchmarks (default 1)
#   BENCH_REAL_DATA  folder of the real SATEL.DAT (default ../shared/data/real-2018)
#   BENCH_SCRATCH    folder for the catalogue and the runs, kept afterwards (default: a fresh
#                    temporary folder, removed at the end)
#
# (a) a message of five commands against the real 150-satellite SATEL.DAT, beside `cat` of
#     the same input files; each timed run is the mean of 50 runs, a run being that short.
# (b) 1,000 name searches, every other one found, maxReplySize 999999999, beside
#     `grep -F -f` of the same names over the same satellites as three-line element sets.
# (c) 1,000 catalog number searches the same way, beside `grep -F -f` of the numbers.
# (d) the satellite list of all 100,000 records at maxReplySize 4567, beside list.awk, which
#     prints the same parts from the element sets (checked byte for byte below).
# kepsrv and the reference run one after the other in every round; MAIL.IN, KEPSRV.LOG and
# the reference's output are removed between runs, outside the timing. Peak memory is the
# maximum resident set size that /usr/bin/time -v reports for one more run.
set -u
export LC_ALL=C

BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:?usage: bench/run.sh BUILD_DIR [KEPSRV]}
BUILD=$(cd "$BUILD" && pwd) || exit 1
KEPSRV=${2:-$BUILD/kepsrv}
[ -x "$KEPSRV" ] || { echo "bench: no program $KEPSRV" >&2; exit 1; }
KEPSRV=$(cd "$(dirname "$KEPSRV")" && pwd)/$(basename "$KEPSRV")
MAKE_CATALOGUE=$BUILD/bench/kepsrv_make_catalogue
MICRO=$BUILD/bench/kepsrv_benchmarks
REAL_DATA=${BENCH_REAL_DATA:-$BENCH_DIR/../../shared/data/real-2018}
RUNS=${BENCH_RUNS:-5}
SHORT_BATCH=50
CALLSIGN=N0BBS
SENDER=N0CALL
DEFAULT_LIMIT=4567

fail() { echo "bench: $*" >&2; exit 1; }

for f in "$KEPSRV" "$MAKE_CATALOGUE" "$MICRO" /usr/bin/time; do
  [ -x "$f" ] || fail "$f is missing (configure with -DKEPSRV_BENCH=ON and build)"
done
[ -f "$REAL_DATA/SATEL.DAT" ] || fail "the real database $REAL_DATA/SATEL.DAT is missing"
[ -n "${EPOCHREALTIME:-}" ] || fail "bash 5 or later is needed for EPOCHREALTIME"

if [ -n "${BENCH_SCRATCH:-}" ]; then
  SCRATCH=$BENCH_SCRATCH
  mkdir -p "$SCRATCH" || fail "cannot make $SCRATCH"
  (cd "$SCRATCH" && rm -rf data a b c d time.txt)
else
  SCRATCH=$(mktemp -d) || fail "cannot make a temporary folder"
  trap 'rm -rf "$SCRATCH"' EXIT
fi
SCRATCH=$(cd "$SCRATCH" && pwd)
DATA=$SCRATCH/data

# ---- Set-up ----------------------------------------------------------------------------

# A run folder: KEPSRV.CFG for database $2 and limit $3, a help file, the message of the
# commands read from standard input.
make_run_folder() {
  local dir=$1 database=$2 limit=$3
  mkdir -p "$dir"
  ln -s "$database" "$dir/SATEL.DAT"
  printf '; KEPSRV timing run\r\nSATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\n%s\r\n%s\r\n' \
    "$CALLSIGN" "$limit" > "$dir/KEPSRV.CFG"
  printf '%s\r\n' "KEPSRV answers satellite enquiries, one command a line:" \
    "  =NAME     the elements of the satellites of that name" \
    "  #NUMBER   the elements of the satellite of that NASA catalog number" \
    "  -A -P -N  commented AMSAT, plain AMSAT or NASA two-line elements" \
    "  *         the list of every satellite in the database" \
    "  ?         this text" "  /EX       the end of the request" > "$dir/KEPSRV.HLP"
  { printf 'SP KEPSRV < %s\r\nKeps\r\n' "$SENDER"; awk '{ printf "%s\r\n", $0 }'
    printf '/EX\r\n'; } > "$dir/MESSAGE.TXT"
}

mkdir -p "$DATA" && "$MAKE_CATALOGUE" "$DATA" || fail "the catalogue could not be written"
cp "$REAL_DATA/SATEL.DAT" "$DATA/REAL.DAT" && chmod u+w "$DATA/REAL.DAT"

printf '%s\n' "=NOAA 19" "#25544" "-N" "=OSCAR 7 (AO-7)" "?" |
  make_run_folder "$SCRATCH/a" "$DATA/REAL.DAT" "$DEFAULT_LIMIT"
sed 's/^/=/' "$DATA/names.txt" | make_run_folder "$SCRATCH/b" "$DATA/SATEL.DAT" 999999999
sed 's/^/#/' "$DATA/catalogs.txt" | make_run_folder "$SCRATCH/c" "$DATA/SATEL.DAT" 999999999
echo "*" | make_run_folder "$SCRATCH/d" "$DATA/SATEL.DAT" "$DEFAULT_LIMIT"

# The references: what a sysop would run instead, writing where kepsrv writes its answer.
reference_a() { cat KEPSRV.CFG MESSAGE.TXT SATEL.DAT KEPSRV.HLP > REFERENCE.OUT; }
reference_b() { grep -F -f "$DATA/names.txt" "$DATA/tle.txt" > REFERENCE.OUT; }
reference_c() { grep -F -f "$DATA/catalogs.txt" "$DATA/tle.txt" > REFERENCE.OUT; }
reference_d() {
  awk -v header="SP $SENDER < $CALLSIGN" -v callsign="$CALLSIGN" -v limit="$DEFAULT_LIMIT" \
    -f "$BENCH_DIR/list.awk" "$DATA/tle.txt" > REFERENCE.OUT
}
run_kepsrv() { "$KEPSRV" MESSAGE.TXT > /dev/null 2>&1 < /dev/null; }

# ---- Timing ----------------------------------------------------------------------------

clean_up() { rm -f MAIL.IN KEPSRV.LOG REFERENCE.OUT; }

# Microseconds of `batch` runs of the command, on average; the clean-up is not timed.
ELAPSED=0
time_batch() {
  local batch=$1 total=0 i t0 t1
  shift
  for ((i = 0; i < batch; i++)); do
    clean_up
    t0=${EPOCHREALTIME/./}
    "$@"
    t1=${EPOCHREALTIME/./}
    total=$((total + t1 - t0))
  done
  ELAPSED=$((total / batch))
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# Peak resident set size of one more run of the command, in kilobytes (1024 bytes).
peak_kb() {
  clean_up
  /usr/bin/time -v "$@" 2> "$SCRATCH/time.txt" > /dev/null
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$SCRATCH/time.txt"
}

# Fills MEDIAN_KEPSRV, MEDIAN_REFERENCE (microseconds) and PEAK_KB for scenario $1.
measure() {
  local scenario=$1 batch=$2 round kepsrv=() reference=()
  cd "$SCRATCH/$scenario" || fail "no run folder $scenario"
  time_batch 1 run_kepsrv
  time_batch 1 "reference_$scenario"
  for ((round = 0; round < RUNS; round++)); do
    time_batch "$batch" run_kepsrv
    kepsrv+=("$ELAPSED")
    time_batch "$batch" "reference_$scenario"
    reference+=("$ELAPSED")
  done
  MEDIAN_KEPSRV=$(median "${kepsrv[@]}")
  MEDIAN_REFERENCE=$(median "${reference[@]}")
  PEAK_KB=$(peak_kb "$KEPSRV" MESSAGE.TXT)
  cd "$SCRATCH" || exit 1
}

# ---- What the runs answered ------------------------------------------------------------

# Leaves the last run's MAIL.IN and KEPSRV.LOG in place and says what is wrong, if anything.
check_answer() {
  local scenario=$1 dir=$SCRATCH/$1
  (cd "$dir" && clean_up && run_kepsrv)
  grep -q 'End of message\.' "$dir/KEPSRV.LOG" || { echo "no end of message in the log"; return; }
  case $scenario in
    b) [ "$(grep -c ' Satellite not found\.' "$dir/MAIL.IN")" = 500 ] ||
         echo "not 500 names not found" ;;
    c) [ "$(grep -c ' NASA catalog number not found\.' "$dir/MAIL.IN")" = 500 ] ||
         echo "not 500 numbers not found" ;;
    d) (cd "$dir" && reference_d)
       local table=$dir/REFERENCE.OUT
       tail -c "$(stat -c %s "$table")" "$dir/MAIL.IN" | cmp -s - "$table" ||
         echo "the list differs from awk's table" ;;
  esac
}

# ---- Report ----------------------------------------------------------------------------

if [ "${BENCH_MICRO:-1}" != 0 ]; then
  "$MICRO" --benchmark_min_time=0.05 || fail "the micro-benchmarks failed"
  echo
fi

ms() { awk -v us="$1" 'BEGIN { printf "%.2f ms", us / 1000 }'; }

MISSED=0
echo "$KEPSRV on $(nproc) cores; medians of $RUNS timed runs; peak memory of kepsrv"
printf '%-44s %11s %11s %-10s %7s %-7s %9s\n' scenario kepsrv reference "" ratio target \
  "peak mem"
while IFS='|' read -r scenario batch title reference target; do
  measure "$scenario" "$batch"
  problem=$(check_answer "$scenario")
  ratio=$(awk -v k="$MEDIAN_KEPSRV" -v r="$MEDIAN_REFERENCE" 'BEGIN { printf "%.2f", k / r }')
  mb=$(awk -v kb="$PEAK_KB" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }')
  verdict=met
  awk -v q="$ratio" -v t="$target" -v m="$mb" 'BEGIN { exit !(q <= t && m < 64) }' ||
    { verdict=MISSED; MISSED=1; }
  [ -n "$problem" ] && { verdict="WRONG: $problem"; MISSED=1; }
  printf '%-44s %11s %11s %-10s %6sx <=%-5s %6s MB  %s\n' "($scenario) $title" \
    "$(ms "$MEDIAN_KEPSRV")" "$(ms "$MEDIAN_REFERENCE")" "$reference" "$ratio" "${target}x" \
    "$mb" "$verdict"
done <<EOF
a|$SHORT_BATCH|typical message, 5 commands, real database|cat|1.5
b|1|1,000 name searches, half found|grep -F -f|2
c|1|1,000 catalog searches, half found|grep -F -f|2
d|1|satellite list of 100,000 records|awk|1
EOF
[ $MISSED = 0 ] && echo "every target met (peak memory under 64 MB)" ||
  echo "some targets missed"
exit 0
