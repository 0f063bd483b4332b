#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets in build-fuzz (clang) and runs each for a bounded time.
#
#   fuzz/run.sh [SECONDS_EACH]     (default 60)
#
# The targets run side by side, each from its seeds in fuzz/corpus/<target>/ and the inputs
# it found before in build-fuzz/corpus/<target>/. Any crash, leak, undefined behaviour, hang
# (10 s for one input) or failed check fails the script; the input that caused it is kept
# as build-fuzz/artifacts/<target>-crash-... and the target's output in build-fuzz/logs/.
set -u
SECONDS_EACH=${1:-60}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
JOBS=$(nproc 2>/dev/null || echo 2)

"$ROOT/tools/ensure-prereqs.sh" clang clang-fuzzer-runtime || exit 1
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DKEPSRV_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$BUILD" --target kepsrv_fuzz_targets -j "$JOBS" >/dev/null || {
  cmake --build "$BUILD" --target kepsrv_fuzz_targets 2>&1 | tail -30
  exit 1
}

# target and its own options
TARGETS=(
  "message_run -max_len=4096 -dict=$ROOT/fuzz/message.dict"
  "config_reader -max_len=4096"
  "text_reader -max_len=20000"
  "sat_record -max_len=300"
  "sat_database -max_len=2048"
  "omm_forms -max_len=8192"
)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$BUILD/logs" "$BUILD/artifacts"
pids=()
for entry in "${TARGETS[@]}"; do
  read -r name options <<< "$entry"
  mkdir -p "$BUILD/corpus/$name"
  # shellcheck disable=SC2086
  "$BUILD/fuzz/fuzz_$name" $options -max_total_time="$SECONDS_EACH" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$name-" \
    "$BUILD/corpus/$name" "$ROOT/fuzz/corpus/$name" > "$BUILD/logs/$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!TARGETS[@]}"; do
  read -r name _ <<< "${TARGETS[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/logs/$name.log")
    echo "ok   fuzz_$name: ${runs:-?} runs in $SECONDS_EACH s"
  else
    echo "FAIL fuzz_$name (log: $BUILD/logs/$name.log)"
    grep -E -A25 'ERROR|SUMMARY|fuzz check failed|runtime error|Test unit written' \
      "$BUILD/logs/$name.log" | head -60
    status=1
  fi
done
exit $status
