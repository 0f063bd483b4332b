#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Times whole runs of kepsrv beside a command that does a comparable job, and prints one line
# per scenario: kepsrv's median, the reference's median, their ratio against its target, and
# kepsrv's peak memory against its bound.
#
#   bench/run.sh BUILD_DIR [KEPSRV]
#
# BUILD_DIR, configured with -DKEPSRV_BENCH=ON, holds bench/kepsrv_make_catalogue and
# bench/kepsrv_benchmarks; the program timed is KEPSRV (default BUILD_DIR/kepsrv). Environment:
#   BENCH_RUNS       timed runs per side and scenario, the median is shown (default 5)
#   BENCH_MICRO      0 leaves out the micro-benchmarks (default 1)
#   BENCH_LARGE      0 leaves out scenario (e) and its 1,000,000-record catalogue (default 1)
#   BENCH_ALSO       other programs, blank-separated, timed in (a) beside kepsrv with the same
#                    parameter (make bench gives kepsrv linked dynamically, as packaged, and a
#                    static program that does nothing, the floor of starting a program here)
#   BENCH_REAL_DATA  folder of the real SATEL.DAT (default ../shared/data/real-2018)
#   BENCH_SCRATCH    folder for the catalogues and the runs, kept afterwards (default: a fresh
#                    temporary folder, removed at the end)
#
# (a) a message of five commands against the real 150-satellite SATEL.DAT, beside `cat` of
#     the same input files; each timed run is the mean of 50 runs, a run being that short.
#     Each run finds the KEPSRV.LOG that a server folder keeps from run to run (the log of
#     one earlier run, KEPT.LOG, copied into place before it) and no MAIL.IN, which FBB
#     removes once it has imported it; below it the same with no KEPSRV.LOG, as only the
#     first run of all finds, kepsrv and its floor in rounds of their own.
# (b) 1,000 name searches, every other one found, maxReplySize 999999999, beside
#     `grep -c -F -f` of the same names over the same satellites as three-line element sets.
# (c) 1,000 catalog number searches the same way, beside `grep -c -F -f` of the numbers.
# (d) the satellite list of all 100,000 records at maxReplySize 4567, beside list.awk, which
#     prints the same parts from the element sets (checked byte for byte below).
# (e) the searches of (b) over 1,000,000 records (138 MB), beside the same grep.
# (f) a message of 1,000,000 empty lines, beside awk counting its lines.
# (g) a 7-day pass prediction for the ISS over JO62QM from 2018-01-21 00:00 (passes=on,
#     days=7) against the real database, beside the test-side finder of tests/orbit/passes.py
#     over python3-sgp4's positions, which must find as many passes; its target is absolute,
#     under 5 ms for the whole run.
# (h) 1,000 names not found, each a name of (b)'s 100,000 records with a "~" added, with
#     hints=on at maxReplySize 999999999, beside the same message with hints off (the run in
#     the folder off/); its target is absolute, under 250 ms for the whole run.
# (i) 20 names not found against 50,000 names each two letters away from them (hints=on),
#     beside the same message with hints off; under 250 ms for the whole run.
# (j) tonight's timetable, '!* JO62QM 2018-01-21 18:00' (passes=on, hours 12, maxpasses 40,
#     above tableminelevation's 10 degrees): every pass that rises in 12 hours of the real
#     database's satellites below 225-minute periods, kept by AOS, beside the test-side finder
#     doing the same over python3-sgp4's positions, which must find as many; its target is
#     absolute, under 100 ms for the whole run.
# Two scenarios are also held to a floor program of bench/, timed in the same rounds: (a)
# within 1.2x of kepsrv_typical_floor, a static program that reads the same four files and
# appends the same reply (made by kepsrv beforehand, read from REPLY.IN) in one write; (d)
# within 1.3x of kepsrv_list_floor, which writes the same parts byte for byte (checked below),
# each in one write with a record file made before it and removed after it. Beside (a)'s
# floor, in the same rounds, kepsrv_typical_calls makes the system calls of a typical run and
# computes nothing: the files' share of the run, against the same floor.
# The references count substring matches, which is not kepsrv's answer: each is the cost of
# one pass of a tuned tool over the same bytes. Every command runs in its scenario's folder
# and is printed as it runs there. A reference writes to a pipe that a reader started once
# drains, never to /dev/null, into which GNU grep stops at its first match; kepsrv writes
# MAIL.IN and KEPSRV.LOG in that folder. kepsrv, the reference and the floor take turns run
# by run in every round (in (a), 50 turns a round), so that the machine's drift falls on each
# alike; the outputs are removed between runs (and (a)'s log restored), outside the timing. Peak memory is the maximum resident set size that /usr/bin/time -v reports for one
# more run.
set -u
export LC_ALL=C

BENCH_DIR=$(cd "$(dirname "$0")" && pwd)
BUILD=${1:?usage: bench/run.sh BUILD_DIR [KEPSRV]}
BUILD=$(cd "$BUILD" && pwd) || exit 1
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
KEPSRV=${2:-$BUILD/kepsrv}
[ -x "$KEPSRV" ] || { echo "bench: no program $KEPSRV" >&2; exit 1; }
KEPSRV=$(absolute "$KEPSRV")
ALSO=()
for program in ${BENCH_ALSO:-}; do
  [ -x "$program" ] || { echo "bench: no program $program" >&2; exit 1; }
  ALSO+=("$(absolute "$program")")
done
MAKE_CATALOGUE=$BUILD/bench/kepsrv_make_catalogue
TYPICAL_FLOOR=$BUILD/bench/kepsrv_typical_floor
TYPICAL_CALLS=$BUILD/bench/kepsrv_typical_calls
LIST_FLOOR=$BUILD/bench/kepsrv_list_floor
MICRO=$BUILD/bench/kepsrv_benchmarks
REAL_DATA=${BENCH_REAL_DATA:-$BENCH_DIR/../../shared/data/real-2018}
RUNS=${BENCH_RUNS:-5}
LARGE=${BENCH_LARGE:-1}
SHORT_BATCH=50
LARGE_COUNT=1000000
EMPTY_LINES=1000000
CALLSIGN=N0BBS
SENDER=N0CALL
DEFAULT_LIMIT=4567

fail() { echo "bench: $*" >&2; exit 1; }

for f in "$KEPSRV" "$MAKE_CATALOGUE" "$MICRO" "$TYPICAL_FLOOR" "$TYPICAL_CALLS" "$LIST_FLOOR" \
  /usr/bin/time; do
  [ -x "$f" ] || fail "$f is missing (configure with -DKEPSRV_BENCH=ON and build)"
done
[ -f "$REAL_DATA/SATEL.DAT" ] || fail "the real database $REAL_DATA/SATEL.DAT is missing"
[ -n "${EPOCHREALTIME:-}" ] || fail "bash 5 or later is needed for EPOCHREALTIME"

if [ -n "${BENCH_SCRATCH:-}" ]; then
  SCRATCH=$BENCH_SCRATCH
  mkdir -p "$SCRATCH" || fail "cannot make $SCRATCH"
  (cd "$SCRATCH" && rm -rf a b c d e f g h i j time.txt)
else
  SCRATCH=$(mktemp -d) || fail "cannot make a temporary folder"
  trap 'rm -rf "$SCRATCH"' EXIT
fi
SCRATCH=$(cd "$SCRATCH" && pwd)
DATA=$SCRATCH/data
LARGE_DATA=$SCRATCH/data-large

# ---- Set-up ----------------------------------------------------------------------------

# The lines of a message body, one a line, each ending CR LF; the first two lines are the
# message's head.
message_of() {
  printf 'SP KEPSRV < %s\r\nKeps\r\n' "$SENDER"
  awk '{ printf "%s\r\n", $0 }'
}

# A run folder: KEPSRV.CFG for database $2 and limit $3, a help file, links to the files
# named after them (from the folder of the database), and the message of the commands read
# from standard input, ended by /EX.
make_run_folder() {
  local dir=$1 database=$2 limit=$3 file
  shift 3
  mkdir -p "$dir"
  ln -s "$database" "$dir/SATEL.DAT"
  for file in "$@"; do ln -s "$(dirname "$database")/$file" "$dir/$file"; done
  printf '; KEPSRV timing run\r\nSATEL.DAT\r\nMAIL.IN\r\nKEPSRV.HLP\r\n%s\r\n%s\r\n' \
    "$CALLSIGN" "$limit" > "$dir/KEPSRV.CFG"
  printf '%s\r\n' "KEPSRV answers satellite enquiries, one command a line:" \
    "  =NAME     the elements of the satellites of that name" \
    "  #NUMBER   the elements of the satellite of that NASA catalog number" \
    "  -A -P -N  commented AMSAT, plain AMSAT or NASA two-line elements" \
    "  *         the list of every satellite in the database" \
    "  ?         this text" "  /EX       the end of the request" > "$dir/KEPSRV.HLP"
  { message_of; printf '/EX\r\n'; } > "$dir/MESSAGE.TXT"
}

# The catalogue of $2 records in folder $1, unless a run before left it complete there.
make_catalogue() {
  [ -f "$1/complete" ] && return 0
  mkdir -p "$1" && "$MAKE_CATALOGUE" "$1" "$2" && touch "$1/complete"
}

make_catalogue "$DATA" 100000 || fail "the catalogue could not be written"
cp "$REAL_DATA/SATEL.DAT" "$DATA/REAL.DAT" && chmod u+w "$DATA/REAL.DAT"

printf '%s\n' "=NOAA 19" "#25544" "-N" "=OSCAR 7 (AO-7)" "?" |
  make_run_folder "$SCRATCH/a" "$DATA/REAL.DAT" "$DEFAULT_LIMIT"
(cd "$SCRATCH/a" && rm -f MAIL.IN KEPSRV.LOG && "$KEPSRV" MESSAGE.TXT > /dev/null 2>&1 &&
  mv MAIL.IN REPLY.IN && mv KEPSRV.LOG KEPT.LOG) || fail "kepsrv did not answer the typical message"
sed 's/^/=/' "$DATA/names.txt" |
  make_run_folder "$SCRATCH/b" "$DATA/SATEL.DAT" 999999999 names.txt tle.txt
sed 's/^/#/' "$DATA/catalogs.txt" |
  make_run_folder "$SCRATCH/c" "$DATA/SATEL.DAT" 999999999 catalogs.txt tle.txt
echo "*" | make_run_folder "$SCRATCH/d" "$DATA/SATEL.DAT" "$DEFAULT_LIMIT" tle.txt
if [ "$LARGE" != 0 ]; then
  make_catalogue "$LARGE_DATA" "$LARGE_COUNT" || fail "the large catalogue could not be written"
  sed 's/^/=/' "$LARGE_DATA/names.txt" |
    make_run_folder "$SCRATCH/e" "$LARGE_DATA/SATEL.DAT" 999999999 names.txt tle.txt
fi
mkdir -p "$SCRATCH/f"
make_run_folder "$SCRATCH/f" "$DATA/REAL.DAT" "$DEFAULT_LIMIT" < /dev/null
{ message_of < /dev/null; awk -v n="$EMPTY_LINES" 'BEGIN { for (; n > 0; n--) printf "\r\n" }'
  printf '/EX\r\n'; } > "$SCRATCH/f/MESSAGE.TXT"

echo '!ISS (ZARYA) JO62QM 2018-01-21 00:00' |
  make_run_folder "$SCRATCH/g" "$DATA/REAL.DAT" "$DEFAULT_LIMIT"
printf 'passes=on\r\ndays=7\r\n' >> "$SCRATCH/g/KEPSRV.CFG"
echo '!* JO62QM 2018-01-21 18:00' |
  make_run_folder "$SCRATCH/j" "$DATA/REAL.DAT" "$DEFAULT_LIMIT"
printf 'passes=on\r\n' >> "$SCRATCH/j/KEPSRV.CFG"

# A scenario's folder with hints=on and its folder off/ with the same message, hints off.
hinted_folders() {
  local dir=$1 database=$2 body
  body=$(cat)
  make_run_folder "$dir/off" "$database" 999999999 <<< "$body"
  make_run_folder "$dir" "$database" 999999999 <<< "$body"
  printf 'hints=on\r\n' >> "$dir/KEPSRV.CFG"
}
sed 's/^/=/; s/$/~/' "$DATA/names.txt" | hinted_folders "$SCRATCH/h" "$DATA/SATEL.DAT"

# 50,000 records, each the real database's first with its name two letters changed from
# CLOSETOTHETEXT, which the 20 lines ask for.
CLOSE_TEXT=CLOSETOTHETEXT
CLOSE_DATA=$SCRATCH/data-close
if [ ! -f "$CLOSE_DATA/complete" ]; then
  mkdir -p "$CLOSE_DATA" && /usr/bin/python3 -B - "$REAL_DATA/SATEL.DAT" "$CLOSE_TEXT" \
    "$CLOSE_DATA/SATEL.DAT" <<'PYTHON' && touch "$CLOSE_DATA/complete" ||
import itertools, sys
record = open(sys.argv[1], "rb").read()[:138]
text = sys.argv[2]
letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
names = []
for i, j in itertools.combinations(range(len(text)), 2):
    for a in letters.replace(text[i], ""):
        for b in letters.replace(text[j], ""):
            names.append(text[:i] + a + text[i + 1:j] + b + text[j + 1:])
with open(sys.argv[3], "wb") as out:
    for name in names[:50000]:
        out.write(name.encode().ljust(17, b"\0") + record[17:])
PYTHON
    fail "the database of close names could not be written"
fi
for ((i = 0; i < 20; i++)); do echo "=$CLOSE_TEXT"; done |
  hinted_folders "$SCRATCH/i" "$CLOSE_DATA/SATEL.DAT"

# The references, run in the scenario's folder: what a tuned tool needs for the same bytes.
REFERENCE_a='cat KEPSRV.CFG MESSAGE.TXT SATEL.DAT KEPSRV.HLP'
REFERENCE_b='grep -c -F -f names.txt tle.txt'
REFERENCE_c='grep -c -F -f catalogs.txt tle.txt'
REFERENCE_d="awk -v header='SP $SENDER < $CALLSIGN' -v callsign=$CALLSIGN"
REFERENCE_d+=" -v limit=$DEFAULT_LIMIT -f $BENCH_DIR/list.awk tle.txt"
REFERENCE_e=$REFERENCE_b
REFERENCE_f="awk 'END {print NR}' MESSAGE.TXT"
REFERENCE_g="/usr/bin/python3 -B $BENCH_DIR/../tests/orbit/passes.py --predict SATEL.DAT"
REFERENCE_g+=" 'ISS (ZARYA)' JO62QM 2458139.5 7 0"
REFERENCE_h="(cd off && rm -f MAIL.IN KEPSRV.LOG && $KEPSRV MESSAGE.TXT)"
REFERENCE_i=$REFERENCE_h
REFERENCE_j="/usr/bin/python3 -B $BENCH_DIR/../tests/orbit/passes.py --timetable SATEL.DAT"
REFERENCE_j+=" JO62QM 2458140.25 0.5 10 low"
# The floors, run in their scenario's folder, and the ratio to each that kepsrv is held to.
FLOOR_a="$TYPICAL_FLOOR MESSAGE.TXT"
FLOOR_TARGET_a=1.2
FLOOR_d="$LIST_FLOOR SATEL.DAT 'SP $SENDER < $CALLSIGN' $CALLSIGN $DEFAULT_LIMIT"
FLOOR_TARGET_d=1.3

# The one reader of every reference's output, started once so that no run pays for it.
exec {SINK}> >(cat > /dev/null)

# ---- Timing ----------------------------------------------------------------------------

# The log a run finds: none, or (KEPT_LOG, in (a)) the copy of a log that a BBS's server folder
# keeps from run to run, restored to the same bytes before every run.
KEPT_LOG=
clean_up() {
  rm -f MAIL.IN KEPSRV.LOG
  [ -z "$KEPT_LOG" ] || cp "$KEPT_LOG" KEPSRV.LOG
}

run_kepsrv() { "$KEPSRV" MESSAGE.TXT > /dev/null 2>&1 < /dev/null; }
run_also() { "${ALSO[$1]}" MESSAGE.TXT > /dev/null 2>&1 < /dev/null; }
run_reference() { eval "$REFERENCE" >&"$SINK" 2>/dev/null < /dev/null; }
run_floor() { eval "$FLOOR" >&"$SINK" 2>/dev/null < /dev/null; }
run_calls() { "$TYPICAL_CALLS" MESSAGE.TXT >&"$SINK" 2>/dev/null < /dev/null; }

# Microseconds of `batch` runs of each command given (a function and its words, split at
# blanks), on average, into TURNS in their order. The commands take turns run by run, so
# that what else the machine does at a moment falls on each of them alike; the clean-up
# before each run is not timed.
TURNS=()
time_turns() {
  local batch=$1 i k t0 t1 command
  shift
  local -a total=()
  for ((k = 0; k < $#; k++)); do total[k]=0; done
  for ((i = 0; i < batch; i++)); do
    k=0
    for command in "$@"; do
      clean_up
      t0=${EPOCHREALTIME/./}
      $command
      t1=${EPOCHREALTIME/./}
      total[k]=$((total[k] + t1 - t0))
      k=$((k + 1))
    done
  done
  TURNS=()
  for ((k = 0; k < $#; k++)); do TURNS+=($((total[k] / batch))); done
}

median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }

# Peak resident set size of one more run of the command, in kilobytes (1024 bytes).
peak_kb() {
  clean_up
  /usr/bin/time -v "$@" 2> "$SCRATCH/time.txt" > /dev/null
  sed -n 's/.*Maximum resident set size (kbytes): //p' "$SCRATCH/time.txt"
}

# Fills MEDIAN_KEPSRV, MEDIAN_REFERENCE, MEDIAN_FLOOR (when the scenario has a floor),
# MEDIAN_CALLS (in (a)), MEDIAN_ALSO (microseconds, one per other program) and PEAK_KB for
# scenario $1, in its folder; all of them take their turns in each run of a round.
measure() {
  local scenario=$1 batch=$2 round i k kepsrv=() reference=() floor=() calls=() others=0
  local -a commands=(run_kepsrv run_reference)
  local -A also=()
  cd "$SCRATCH/$scenario" || fail "no run folder $scenario"
  KEPT_LOG=
  [ -n "$FLOOR" ] && commands+=(run_floor)
  if [ "$scenario" = a ]; then
    others=${#ALSO[@]}
    KEPT_LOG=$SCRATCH/a/KEPT.LOG
    commands+=(run_calls)
    for ((i = 0; i < others; i++)); do commands+=("run_also $i"); done
  fi
  time_turns 1 "${commands[@]}"
  for ((round = 0; round < RUNS; round++)); do
    time_turns "$batch" "${commands[@]}"
    kepsrv+=("${TURNS[0]}")
    reference+=("${TURNS[1]}")
    i=2
    if [ -n "$FLOOR" ]; then
      floor+=("${TURNS[i]}")
      i=$((i + 1))
    fi
    if [ "$scenario" = a ]; then
      calls+=("${TURNS[i]}")
      for ((k = 0; k < others; k++)); do also[$k]+=" ${TURNS[i + 1 + k]}"; done
    fi
  done
  MEDIAN_CALLS=
  [ "$scenario" = a ] && MEDIAN_CALLS=$(median "${calls[@]}")
  MEDIAN_KEPSRV=$(median "${kepsrv[@]}")
  MEDIAN_REFERENCE=$(median "${reference[@]}")
  MEDIAN_FLOOR=
  [ -n "$FLOOR" ] && MEDIAN_FLOOR=$(median "${floor[@]}")
  MEDIAN_ALSO=()
  for ((i = 0; i < others; i++)); do
    # shellcheck disable=SC2086
    MEDIAN_ALSO+=("$(median ${also[$i]})")
  done
  PEAK_KB=$(peak_kb "$KEPSRV" MESSAGE.TXT)
  KEPT_LOG=
  cd "$SCRATCH" || exit 1
}

# Fills MEDIAN_FRESH and MEDIAN_FRESH_FLOOR: (a)'s kepsrv and its floor in rounds of their own,
# each run finding no KEPSRV.LOG, as only the first run in a server folder does.
measure_fresh() {
  local round kepsrv=() floor=()
  cd "$SCRATCH/a" || fail "no run folder a"
  for ((round = 0; round < RUNS; round++)); do
    time_turns "$SHORT_BATCH" run_kepsrv run_floor
    kepsrv+=("${TURNS[0]}")
    floor+=("${TURNS[1]}")
  done
  MEDIAN_FRESH=$(median "${kepsrv[@]}")
  MEDIAN_FRESH_FLOOR=$(median "${floor[@]}")
  cd "$SCRATCH" || exit 1
}

# ---- What the runs answered ------------------------------------------------------------

# Leaves the last run's MAIL.IN and KEPSRV.LOG in place and says what is wrong, if anything.
check_answer() {
  local scenario=$1 dir=$SCRATCH/$1
  (cd "$dir" && rm -f MAIL.IN KEPSRV.LOG && run_kepsrv)
  grep -q 'End of message\.' "$dir/KEPSRV.LOG" || { echo "no end of message in the log"; return; }
  case $scenario in
    b|e) [ "$(grep -c ' Satellite not found\.' "$dir/MAIL.IN")" = 500 ] ||
           echo "not 500 names not found" ;;
    c) [ "$(grep -c ' NASA catalog number not found\.' "$dir/MAIL.IN")" = 500 ] ||
         echo "not 500 numbers not found" ;;
    d) (cd "$dir" && eval "$REFERENCE_d" > "$SCRATCH/list.txt")
       tail -c "$(stat -c %s "$SCRATCH/list.txt")" "$dir/MAIL.IN" | cmp -s - "$SCRATCH/list.txt" ||
         echo "the list differs from awk's table"
       mv "$dir/MAIL.IN" "$SCRATCH/kepsrv-list.txt"
       (cd "$dir" && eval "$FLOOR_d")
       tail -c "$(stat -c %s "$SCRATCH/list.txt")" "$dir/MAIL.IN" | cmp -s - "$SCRATCH/list.txt" ||
         echo "the list differs from the floor's"
       mv "$SCRATCH/kepsrv-list.txt" "$dir/MAIL.IN" ;;
    h|i) local misses=1000
       [ "$scenario" = i ] && misses=20
       [ "$(grep -c ' Satellite not found\.' "$dir/MAIL.IN")" = $misses ] ||
         echo "not $misses names not found"
       local hinted; hinted=$(grep -c '^Did you mean: ' "$dir/MAIL.IN")
       [ "$hinted" -ge 1 ] && [ "$hinted" -le 10 ] || echo "$hinted hinted, not 1 to 10" ;;
    g) (cd "$dir" && eval "$REFERENCE_g" > "$SCRATCH/passes.txt")
       [ "$(grep -c '^[0-9][0-9]-[0-9][0-9]  ' "$dir/MAIL.IN")" = \
         "$(wc -l < "$SCRATCH/passes.txt")" ] || echo "not as many passes as the test-side finder" ;;
    j) # The rows shown and the later passes not listed against every rise of a low orbit
       # that the finder sees (neither counts a pass in progress at the start).
       (cd "$dir" && eval "$REFERENCE_j" > "$SCRATCH/timetable.txt")
       local rows later
       rows=$(grep -c '^.\{17\} [0-9][0-9]-[0-9][0-9] [0-9:]\{8\} ' "$dir/MAIL.IN")
       later=$(sed -n 's/^\([0-9]*\) later pass\(es\)\{0,1\} \(is\|are\) not listed:.*/\1/p' \
         "$dir/MAIL.IN")
       [ "$rows" = 40 ] || echo "not 40 rows"
       [ $((rows + ${later:-0})) = "$(wc -l < "$SCRATCH/timetable.txt")" ] ||
         echo "not as many passes as the test-side finder" ;;
  esac
}

# ---- Report ----------------------------------------------------------------------------

if [ "${BENCH_MICRO:-1}" != 0 ]; then
  "$MICRO" --benchmark_min_time=0.05 || fail "the micro-benchmarks failed"
  echo
fi

# A program by its folder and name: build-bench/kepsrv.
short_name() { echo "$(basename "$(dirname "$1")")/$(basename "$1")"; }

ms() { awk -v us="$1" 'BEGIN { printf "%.2f ms", us / 1000 }'; }
ratio_of() { awk -v k="$1" -v r="$2" 'BEGIN { printf "%.2f", k / r }'; }

SCENARIOS="a|$SHORT_BATCH|typical message, 5 commands, real database|0.5|32
b|1|1,000 name searches, half found|0.5|32
c|1|1,000 catalog searches, half found|0.5|32
d|1|satellite list of 100,000 records|0.25|32
e|1|1,000 name searches, 1,000,000 records|0.5|200
f|1|1,000,000 empty lines|2|32
g|$SHORT_BATCH|7-day pass request, ISS, real database|5ms|32
h|1|1,000 misses, hints on, 100,000 records|250ms|64
i|1|20 misses, hints on, 50,000 close names|250ms|64
j|5|tonight's timetable, 150 satellites, 12 hours|100ms|32"
[ "$LARGE" = 0 ] && SCENARIOS=$(grep -v '^e|' <<< "$SCENARIOS")

echo "$KEPSRV on $(nproc) cores; medians of $RUNS timed runs; peak memory of kepsrv"
echo "commands, each run in its scenario's folder under $SCRATCH:"
echo "  kepsrv:    $KEPSRV MESSAGE.TXT"
for program in "${ALSO[@]}"; do echo "  (a) also:  $program MESSAGE.TXT"; done
while IFS='|' read -r scenario _; do
  name=REFERENCE_$scenario
  echo "  ($scenario) reference: ${!name}"
  name=FLOOR_$scenario
  [ -n "${!name:-}" ] && echo "  ($scenario) floor:     ${!name}"
done <<< "$SCENARIOS"
echo
MISSED=0
printf '%-46s %10s %10s %-5s %7s %-7s %8s %-5s\n' scenario kepsrv reference "" ratio target \
  "peak mem" bound
while IFS='|' read -r scenario batch title target bound; do
  name=REFERENCE_$scenario
  REFERENCE=${!name}
  name=FLOOR_$scenario
  FLOOR=${!name:-}
  measure "$scenario" "$batch"
  problem=$(check_answer "$scenario")
  ratio=$(ratio_of "$MEDIAN_KEPSRV" "$MEDIAN_REFERENCE")
  mb=$(awk -v kb="$PEAK_KB" 'BEGIN { printf "%.1f", kb * 1024 / 1e6 }')
  verdict=met
  shown="<=${target}x"
  if [ "${target%ms}" != "$target" ]; then  # an absolute target for kepsrv's own time
    shown="<$target"
    awk -v k="$MEDIAN_KEPSRV" -v t="${target%ms}" -v m="$mb" -v b="$bound" \
      'BEGIN { exit !(k < t * 1000 && m < b) }' || { verdict=MISSED; MISSED=1; }
  else
    awk -v q="$ratio" -v t="$target" -v m="$mb" -v b="$bound" \
      'BEGIN { exit !(q <= t && m < b) }' || { verdict=MISSED; MISSED=1; }
  fi
  [ -n "$problem" ] && { verdict="WRONG: $problem"; MISSED=1; }
  printf '%-46s %10s %10s %-5s %6sx %-7s %5s MB <%-4s %s\n' "($scenario) $title" \
    "$(ms "$MEDIAN_KEPSRV")" "$(ms "$MEDIAN_REFERENCE")" "$(basename "${REFERENCE%% *}")" \
    "$ratio" "$shown" "$mb" "$bound" "$verdict"
  if [ -n "$FLOOR" ]; then
    name=FLOOR_TARGET_$scenario
    floor_ratio=$(ratio_of "$MEDIAN_KEPSRV" "$MEDIAN_FLOOR")
    floor_verdict=met
    awk -v q="$floor_ratio" -v t="${!name}" 'BEGIN { exit !(q <= t) }' ||
      { floor_verdict=MISSED; MISSED=1; }
    printf '%-46s %10s %10s %-5s %6sx %-7s %16s %s\n' "    against its floor" \
      "$(ms "$MEDIAN_KEPSRV")" "$(ms "$MEDIAN_FLOOR")" floor "$floor_ratio" "<=${!name}x" "" \
      "$floor_verdict"
  fi
  if [ "$scenario" = a ]; then
    printf '%-46s %10s %10s %-5s %6sx\n' "    its system calls alone, nothing computed" \
      "$(ms "$MEDIAN_CALLS")" "$(ms "$MEDIAN_FLOOR")" floor \
      "$(ratio_of "$MEDIAN_CALLS" "$MEDIAN_FLOOR")"
    measure_fresh
    printf '%-46s %10s %10s %-5s %6sx\n' "    the same, no KEPSRV.LOG yet" \
      "$(ms "$MEDIAN_FRESH")" "$(ms "$MEDIAN_FRESH_FLOOR")" floor \
      "$(ratio_of "$MEDIAN_FRESH" "$MEDIAN_FRESH_FLOOR")"
  fi
  for ((i = 0; i < ${#MEDIAN_ALSO[@]}; i++)); do
    printf '%-46s %10s %10s %-5s %6sx\n' "    the same, $(short_name "${ALSO[$i]}")" \
      "$(ms "${MEDIAN_ALSO[$i]}")" "$(ms "$MEDIAN_REFERENCE")" "${REFERENCE%% *}" \
      "$(ratio_of "${MEDIAN_ALSO[$i]}" "$MEDIAN_REFERENCE")"
  done
done <<< "$SCENARIOS"
[ $MISSED = 0 ] && echo "every target met" || echo "some targets missed"
exit 0
