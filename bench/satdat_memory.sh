#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The peak memory of `satdat import` on large files of OMM CSV: the same few satellites over
# and over, so that the sets read grow with the file and the satellites kept do not. Prints one
# line per file: its size, the sets in it, the peak resident memory and the wall time, from
# /usr/bin/time -v.
#
#   bench/satdat_memory.sh SATDAT [MEGABYTES...]     (default: 100 1000)
#
# Environment: BENCH_SCRATCH, the folder for the generated files, kept afterwards (default: a
# fresh temporary folder, removed at the end); BENCH_SATELLITES, the satellites the sets
# repeat (default 10). The import keeps 138 bytes a satellite and their index, whatever the
# size of the file: every line printed should show the same peak. With BENCH_SATELLITES as
# large as the sets (3000000 and 250 MB, say), the peak shows the cost of each satellite.
set -euo pipefail

satdat=${1:?usage: satdat_memory.sh SATDAT [MEGABYTES...]}
shift
sizes=("${@:-100}")
[ $# -eq 0 ] && sizes=(100 1000)
scratch=${BENCH_SCRATCH:-}
if [ -z "$scratch" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi

satellites=${BENCH_SATELLITES:-10}

# The satellites over and over, each row's epoch a little later than the one before, so that
# every set read replaces the record kept for its satellite.
make_csv() {
  local megabytes=$1 out=$2
  awk -v bytes=$((megabytes * 1000000)) -v satellites="$satellites" 'BEGIN {
    print "OBJECT_NAME,OBJECT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE," \
          "ARG_OF_PERICENTER,MEAN_ANOMALY,NORAD_CAT_ID,ELEMENT_SET_NO,REV_AT_EPOCH,BSTAR," \
          "MEAN_MOTION_DOT,MEAN_MOTION_DDOT"
    written = 0
    for (n = 0; written < bytes; ++n) {
      sat = n % satellites
      seconds = int(n / satellites) % 86400
      row = sprintf("SAT %d,2018-001A,2018-01-20T%02d:%02d:%02d.000000,14.%08d,0.0012," \
                    "98.7,321.4,65.9,294.1,%d,999,901,0.00003706,-0.00000036,0", sat,
                    int(seconds / 3600), int(seconds / 60) % 60, seconds % 60, n % 100000000,
                    40000 + sat)
      print row
      written += length(row) + 1
    }
  }' > "$out"
}

printf '%-10s %12s %14s %10s\n' "file" "sets" "peak memory" "wall"
for megabytes in "${sizes[@]}"; do
  csv=$scratch/sets-$megabytes-$satellites.csv
  [ -f "$csv" ] || make_csv "$megabytes" "$csv"
  sets=$(($(wc -l < "$csv") - 1))
  report=$scratch/time-$megabytes.txt
  /usr/bin/time -v "$satdat" import --quiet -o "$scratch/OUT.DAT" "$csv" 2> "$report"
  peak=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$report")
  wall=$(awk -F': ' '/Elapsed \(wall clock\) time/ { print $2 }' "$report")
  printf '%-10s %12d %11d kB %10s\n' "${megabytes} MB" "$sets" "$peak" "$wall"
done
