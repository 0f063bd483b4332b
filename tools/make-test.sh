#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# make test: every check the project makes of itself, one line per stage.
#
#   tools/make-test.sh [--only STAGE[,STAGE...]]   (run from the source root)
#   tools/make-test.sh --help
#
# The stages, in the order they run (make test-STAGE runs one, with the stages it needs):
#
#   build          GCC RelWithDebInfo with tests
#   build-san      GCC Debug with sanitizers, with tests
#   gcc-release    GCC Release, as a user builds it
#   clang-release  clang Release
#   debian         the Debian package, with dpkg-buildpackage (warnings as errors)
#   lintian        lintian --pedantic over the package and its source (needs debian)
#   package-root   the package installed, removed and purged in a scratch root, its
#                  autopkgtest run there, and its update job (needs debian)
#   autopkgtest    the package's autopkgtest by autopkgtest itself, in a scratch Debian
#                  system made by mmdebstrap (as root, from Debian's archive; needs debian)
#   spdx           the licence tag in each source
#   format         clang-format reports nothing
#   docs           the marked examples of the documentation run as written (needs build)
#   tests          every test of the RelWithDebInfo build, with ctest (needs build)
#   tests-san      every test of the sanitizer build but fbb (needs build-san)
#   fuzz           each fuzz target for FUZZ_SECONDS_EACH seconds
#
# Settings from the environment:
#   BUILD, SAN_BUILD   the test builds: RelWithDebInfo and Debug with sanitizers
#   CI_BUILD           the builds a user or packager makes, without tests: GCC Release,
#                      clang Release, the Debian package (CI_BUILD/debian)
#   JOBS               parallel compile and test jobs
#   FUZZ_SECONDS_EACH  time for each fuzz target (default 10)
#
# First the prerequisites of the stages chosen are installed (tools/ensure-prereqs.sh; as
# root with apt-get), FBB's package unpacked for the test behind its daemon among them: the
# tests themselves install nothing. Every build treats warnings as errors. A stage prints
# "ok" or "FAIL" with its name and time; a failed stage's output follows without its progress
# lines and passed tests; a stage whose needed stage failed prints "skip". Each ctest run keeps
# its own closing line ("100% tests passed, ...") and names every skipped test with the reason
# the test gave. Each stage's whole output stays in CI_BUILD/logs/. Exit status 1 if any
# stage failed or was skipped, 2 for a usage error.
set -u
STAGES=(build build-san gcc-release clang-release debian lintian package-root autopkgtest spdx
        format docs tests tests-san fuzz)

usage() { sed -n '/^set -u/q; 3,$s/^# \{0,1\}//p' "$0"; }

# The stage a stage needs, if any.
needs() {
  case $1 in
    lintian | package-root | autopkgtest) echo debian ;;
    docs | tests) echo build ;;
    tests-san) echo build-san ;;
  esac
}

ONLY=""
while [ $# -gt 0 ]; do
  case $1 in
    -h | --help) usage; exit 0 ;;
    --only) [ $# -ge 2 ] || { echo "make-test.sh: --only needs a stage" >&2; exit 2; }
            ONLY=${2//,/ }; shift 2 ;;
    --only=*) ONLY=${1#--only=}; ONLY=${ONLY//,/ }; shift ;;
    *) echo "make-test.sh: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
for name in $ONLY; do
  [[ " ${STAGES[*]} " == *" $name "* ]] ||
    { echo "make-test.sh: no stage '$name'; the stages: ${STAGES[*]}" >&2; exit 2; }
done

# True when the stage runs: every stage without --only, else those named and what they need.
chosen() {
  [ -z "$ONLY" ] && return 0
  local name
  for name in $ONLY; do
    [ "$name" = "$1" ] || [ "$(needs "$name")" = "$1" ] && return 0
  done
  return 1
}

ROOT=$(pwd)
BUILD=${BUILD:-build}
SAN_BUILD=${SAN_BUILD:-build-san}
CI_BUILD=${CI_BUILD:-build-ci}
export JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
FUZZ_SECONDS_EACH=${FUZZ_SECONDS_EACH:-10}
LOGS=$CI_BUILD/logs
mkdir -p "$LOGS" || exit 1
FAILED=0
declare -A RESULT
# Lines of a build or test log that say nothing about a fault: progress and passed tests
# (ctest pads the count in front of a test's line with blanks).
PROGRESS='^\[ *[0-9]+%\] (Building|Linking|Built target)'
CHATTER="$PROGRESS|^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +"

# stage ID NAME LOG COMMAND...: runs the command with its output in LOG, prints the stage
# line; nothing when the stage is not chosen, "skip" when the stage it needs did not pass.
stage() {
  local id=$1 name=$2 log=$LOGS/$3.log start=$SECONDS status need
  shift 3
  chosen "$id" || return 0
  need=$(needs "$id")
  if [ -n "$need" ] && [ "${RESULT[$need]:-}" != ok ]; then
    printf 'skip %-44s          (%s did not pass)\n' "$name" "$need"
    RESULT[$id]=skip
    FAILED=1
    return 1
  fi
  "$@" >"$log" 2>&1
  status=$?
  if [ $status -eq 0 ]; then
    printf 'ok   %-44s %4d s\n' "$name" $((SECONDS - start))
    RESULT[$id]=ok
  else
    printf 'FAIL %-44s %4d s   (log: %s)\n' "$name" $((SECONDS - start)) "$log"
    grep -v -E "$CHATTER" "$log"
    RESULT[$id]=fail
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

# ctest_stage ID NAME DIR CTEST_ARGS...: the stage line, ctest's closing line, the skipped
# tests.
ctest_stage() {
  local id=$1 name=$2 dir=$3 log=$LOGS/ctest-$(basename "$3").log
  shift 3
  chosen "$id" || return 0
  stage "$id" "$name" "ctest-$(basename "$dir")" ctest --test-dir "$dir" --output-on-failure \
    -j "$JOBS" "$@"
  [ "${RESULT[$id]}" = skip ] && return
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

# The packages each stage needs besides cmake, g++ and make. python3-sgp4 and python3-ephem
# are the independent predictors that the orbit checks compare with; FBB's package (unpacked
# in BUILD/fbb-pkg, with the libax25 its daemon loads) is the BBS of the test behind it, and
# the sanitizer build checks satdat against its updater. Every build needs the libraries that
# satdat reads OMM with: expat for XML, nlohmann-json for JSON; and lld, which links the
# static kepsrv in the order of server/link_order.txt.
LIBRARIES="libexpat1-dev nlohmann-json3-dev lld"
prerequisites_of() {
  case $1 in
    build | build-san) echo libgtest-dev "$LIBRARIES" ;;
    gcc-release) echo "$LIBRARIES" ;;
    clang-release) echo clang "$LIBRARIES" ;;
    debian) echo build-essential dpkg-dev debhelper "$LIBRARIES" ;;
    lintian) echo lintian ;;
    package-root) echo curl logrotate ;;
    autopkgtest) echo autopkgtest mmdebstrap ;;
    format) echo clang-format ;;
    tests | tests-san) echo python3 python3-sgp4 python3-ephem ;;
    fuzz) echo clang clang-fuzzer-runtime ;;
  esac
}
packages=()
for id in "${STAGES[@]}"; do
  chosen "$id" && read -r -a more <<< "$(prerequisites_of "$id")" && packages+=("${more[@]}")
done
tools/ensure-prereqs.sh "${packages[@]}" || exit 1
if chosen tests || chosen tests-san; then
  # Without it the test behind the daemon prints why it skipped; the other stages go on.
  tools/ensure-prereqs.sh --fbb "$BUILD/fbb-pkg" ||
    echo "note: FBB's package could not be unpacked in $BUILD/fbb-pkg"
fi

stage build "build: GCC RelWithDebInfo with tests" build-test \
  configure_and_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage build-san "build: GCC Debug, sanitizers, with tests" build-san \
  configure_and_build "$SAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DKEPSRV_SANITIZE=ON
stage gcc-release "build: GCC Release" build-gcc-release \
  configure_and_build "$CI_BUILD/gcc-release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
stage clang-release "build: clang Release" build-clang-release clang_build
# The package as a distribution builds it, but with warnings as errors (dpkg-buildflags adds
# DEB_CXXFLAGS_APPEND to the Debian flags; debian/rules itself never makes them errors).
stage debian "build: Debian package, dpkg-buildpackage" build-debian \
  env DEB_CXXFLAGS_APPEND=-Werror tools/build-deb.sh "$CI_BUILD/debian"
# Every tag lintian still reports is explained in debian/kepsrv.lintian-overrides or
# debian/source/lintian-overrides.
stage lintian "package: lintian --pedantic, all explained" lintian \
  lintian --pedantic --display-info --display-experimental \
  --fail-on error,warning,info,pedantic,experimental \
  "$CI_BUILD"/debian/kepsrv_*.changes "$CI_BUILD"/debian/kepsrv_*.dsc
package_root() {
  tests/package/install_remove.sh "$1" && tests/package/update_job.sh "$1"
}
stage package-root "package: scratch root, autopkgtest, updates" package-root \
  package_root "$CI_BUILD"/debian/kepsrv_*.deb
stage autopkgtest "package: autopkgtest in a scratch system" autopkgtest \
  tests/package/autopkgtest.sh "$CI_BUILD"/debian/kepsrv_*.deb "$CI_BUILD"/debian/kepsrv_*.dsc
stage spdx "sources: SPDX licence tag in each" spdx tools/check-spdx.sh
stage format "sources: clang-format reports nothing" format tools/check-format.sh
stage docs "docs: the marked examples run as written" doc-examples \
  tools/check-doc-examples.sh "$BUILD"

ctest_stage tests "tests: $BUILD" "$BUILD"
# The sanitizer build checks satdat against the BBS's updater unpacked with FBB's package.
FBB_PKG=$ROOT/$BUILD/fbb-pkg ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest_stage tests-san "tests: $SAN_BUILD (sanitizers)" "$SAN_BUILD" -E '^fbb$'
stage fuzz "fuzz: each target $FUZZ_SECONDS_EACH s" fuzz fuzz/run.sh "$FUZZ_SECONDS_EACH"

label="make test"
[ -n "$ONLY" ] && label="make test (only $ONLY)"
if [ $FAILED -eq 0 ]; then
  echo "$label: every stage passed"
else
  echo "$label: some stages FAILED"
fi
exit $FAILED
