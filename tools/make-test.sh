#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make test: every check the project makes of itself, one line per stage.
#
#   tools/make-test.sh     (run from the source root; settings from the environment)
#
#   BUILD, SAN_BUILD   the test builds: RelWithDebInfo and Debug with sanitizers
#   CI_BUILD           the builds a user or packager makes, without tests: GCC Release,
#                      clang Release, the Debian flags (that one also makes the package)
#   JOBS               parallel compile and test jobs
#   FUZZ_SECONDS_EACH  time for each fuzz target (default 10)
#
# Every build treats warnings as errors. A stage prints "ok" or "FAIL" with its name and
# time; a failed stage's output follows in full; each ctest run keeps its own
# closing line ("100% tests passed, ...") and names every skipped test with the reason the
# test gave. Each stage's whole output stays in CI_BUILD/logs/. Exit status 1 if any failed.
set -u
ROOT=$(pwd)
BUILD=${BUILD:-build}
SAN_BUILD=${SAN_BUILD:-build-san}
CI_BUILD=${CI_BUILD:-build-ci}
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FUZZ_SECONDS_EACH=${FUZZ_SECONDS_EACH:-10}
LOGS=$CI_BUILD/logs
mkdir -p "$LOGS" || exit 1
FAILED=0
# Lines of a build or test log that say nothing about a fault: progress and passed tests.
PROGRESS='^\[ *[0-9]+%\] (Building|Linking|Built target)'
CHATTER="$PROGRESS|^ +Start +[0-9]+: |^[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +"

# stage NAME LOG COMMAND...: runs the command with its output in LOG, prints the stage line.
stage() {
  local name=$1 log=$LOGS/$2.log start=$SECONDS status
  shift 2
  "$@" >"$log" 2>&1
  status=$?
  if [ $status -eq 0 ]; then
    printf 'ok   %-44s %4d s\n' "$name" $((SECONDS - start))
  else
    printf 'FAIL %-44s %4d s   (log: %s)\n' "$name" $((SECONDS - start)) "$log"
    grep -v -E "$CHATTER" "$log"
    FAILED=1
  fi
  return $status
}

# configure_and_build DIR CMAKE_ARGS...: the default target of a fresh or existing build.
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -DKEPSRV_WERROR=ON "$@" >/dev/null &&
    cmake --build "$dir" -j "$JOBS" | grep -v -E "$PROGRESS"
  return "${PIPESTATUS[0]}"
}

# The reason a skipped test gave, from ctest's log of the run: the text after "SKIP:" or
# "skipped:", or the line after GoogleTest's "Skipped".
skip_reason() {
  awk -v test="$2" '
    $0 ~ "^[0-9]+/[0-9]+ Test: " && $3 == test { inside = 1; next }
    !inside { next }
    /^<end of output>$/ { exit }
    after_gtest && NF { print; found = 1; exit }
    /: Skipped$/ { after_gtest = 1; next }
    match($0, /(SKIP|[Ss]kipped): /) { print substr($0, RSTART + RLENGTH); found = 1; exit }
    END { if (!found) print "(the test gave no reason)" }' "$1/Testing/Temporary/LastTest.log"
}

# ctest_stage NAME DIR CTEST_ARGS...: the stage line, ctest's closing line, the skipped tests.
ctest_stage() {
  local name=$1 dir=$2 log=$LOGS/ctest-$(basename "$2").log
  shift 2
  stage "$name" "ctest-$(basename "$dir")" ctest --test-dir "$dir" --output-on-failure \
    -j "$JOBS" "$@"
  grep -E '^[0-9]+% tests passed' "$log" | sed 's/^/     /'
  sed -n '/^The following tests did not run:/,/^$/p' "$log" |
    sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' |
    while read -r test; do
      echo "     skipped: $test: $(skip_reason "$dir" "$test")"
    done
}

clang_build() {
  CC=clang CXX=clang++ configure_and_build "$CI_BUILD/clang-release" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
}

# python3-sgp4 and python3-ephem: the independent predictors that the orbit checks compare with.
tools/ensure-prereqs.sh libgtest-dev clang clang-format libclang-rt-14-dev dpkg-dev lintian \
  python3-sgp4 python3-ephem || exit 1

stage "build: GCC RelWithDebInfo with tests" build-test \
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "build: GCC Debug, sanitizers, with tests" build-san \
  configure_and_build "$SAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DKEPSRV_SANITIZE=ON
stage "build: GCC Release" build-gcc-release \
  configure_and_build "$CI_BUILD/gcc-release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
stage "build: clang Release" build-clang-release clang_build
stage "build: Debian flags, dynamic, package" build-debian \
  tools/build-deb.sh "$CI_BUILD/debian" -DKEPSRV_WERROR=ON &&
  stage "package: lintian --fail-on error,warning" lintian \
    lintian --fail-on error,warning --display-info "$CI_BUILD"/debian/kepsrv_*.deb &&
  stage "package: installed and removed in a scratch root" package-root \
    tests/package/install_remove.sh "$CI_BUILD"/debian/kepsrv_*.deb
stage "sources: SPDX licence tag in each" spdx tools/check-spdx.sh
stage "sources: clang-format reports nothing" format tools/check-format.sh
stage "docs: the marked examples run as written" doc-examples \
  tools/check-doc-examples.sh "$BUILD"

ctest_stage "tests: $BUILD" "$BUILD"
# The sanitizer build checks satdat against the BBS's updater that the fbb test unpacked.
FBB_PKG=$ROOT/$BUILD/fbb-pkg ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest_stage "tests: $SAN_BUILD (sanitizers)" "$SAN_BUILD" -E '^fbb$'
stage "fuzz: each target $FUZZ_SECONDS_EACH s" fuzz fuzz/run.sh "$FUZZ_SECONDS_EACH"

[ $FAILED -eq 0 ] && echo "make test: every stage passed" || echo "make test: some stages FAILED"
exit $FAILED
