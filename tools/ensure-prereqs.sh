#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the build's and the tests' prerequisites; as root, installs the missing ones with
# apt-get. The tests never install anything themselves: make test calls this first.
#
#   tools/ensure-prereqs.sh [PACKAGE...]
#   tools/ensure-prereqs.sh --wanted PACKAGE...
#   tools/ensure-prereqs.sh --fbb DIR
#
# cmake, g++ and make are always needed; the packages named are needed besides (such as
# libgtest-dev for the tests). clang-fuzzer-runtime stands for the libFuzzer run-time of the
# clang installed (Debian's libclang-rt-N-dev, or libclang-common-N-dev before clang 14, N
# being clang's major version). --fbb unpacks FBB's Debian package (fbb, fetched with
# `apt-get download`) into DIR unless its daemon is there already, and installs the libax25
# the daemon loads. --wanted names packages the build uses where they are there and does
# without (lld, which lays out the static kepsrv): as root they are installed, otherwise a
# missing one is named in a note, and neither stops the build.
missing=""

# install PACKAGE...: as root with apt-get, else a word on what to install.
install() {
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$*"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null && apt-get install -y -qq "$@" >/dev/null && return 0
    echo "could not install:$*" >&2
    return 1
  fi
  echo "missing prerequisites:$* (install them with: sudo apt-get install -y $*)" >&2
  return 1
}

# The libFuzzer run-time of the clang installed, as the compiler itself finds it.
fuzzer_runtime_found() {
  resources=$(clang++ -print-resource-dir 2>/dev/null) || return 1
  for runtime in "$resources"/lib/linux/libclang_rt.fuzzer-x86_64.a \
    "$resources"/lib/*/libclang_rt.fuzzer.a; do
    [ -f "$runtime" ] && return 0
  done
  return 1
}

fuzzer_runtime_package() {
  major=$(clang++ -dumpversion 2>/dev/null | cut -d. -f1)
  if [ "${major:-0}" -ge 14 ]; then echo "libclang-rt-$major-dev"; else echo "libclang-common-$major-dev"; fi
}

if [ "${1:-}" = --wanted ]; then
  shift
  for pkg in "$@"; do
    dpkg -s "$pkg" >/dev/null 2>&1 || install "$pkg" 2>/dev/null ||
      echo "note: without $pkg the build goes on as it can (sudo apt-get install -y $pkg)" >&2
  done
  exit 0
fi

if [ "${1:-}" = --fbb ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --fbb DIR" >&2; exit 2; }
  pkg=$2
  if [ ! -x "$pkg/usr/sbin/xfbbd" ]; then
    [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1 ||
      { echo "FBB's package is not unpacked in $pkg, and fetching it needs root and apt-get" >&2
        exit 1; }
    rm -rf "$pkg.download" && mkdir -p "$pkg.download" || exit 1
    ( cd "$pkg.download" &&
      { apt-get -o APT::Sandbox::User=root download fbb >download.log 2>&1 ||
        { apt-get update -qq >/dev/null 2>&1 &&
          apt-get -o APT::Sandbox::User=root download fbb >download.log 2>&1; }; } ) ||
      { echo "apt-get download fbb failed: $(tail -n 1 "$pkg.download/download.log")" >&2
        exit 1; }
    deb=$(ls "$pkg.download"/fbb_*.deb)
    rm -rf "$pkg" && dpkg-deb -x "$deb" "$pkg" || { echo "cannot unpack $deb" >&2; exit 1; }
    echo "fbb $(dpkg-deb -f "$deb" Version) unpacked in $pkg"
    rm -rf "$pkg.download"
  fi
  if ldd "$pkg/usr/sbin/xfbbd" 2>/dev/null | grep -q 'not found'; then
    dpkg -s libax25 >/dev/null 2>&1 || install libax25 || exit 1
  fi
  exit 0
fi

command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
fuzzer_runtime=no
for pkg in "$@"; do
  case $pkg in
    libgtest-dev) [ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev" ;;
    dpkg-dev) command -v dpkg-buildflags >/dev/null 2>&1 || missing="$missing dpkg-dev" ;;
    lintian) command -v lintian >/dev/null 2>&1 || missing="$missing lintian" ;;
    clang) command -v clang++ >/dev/null 2>&1 || missing="$missing clang" ;;
    clang-fuzzer-runtime) fuzzer_runtime=yes ;;
    libbenchmark-dev) [ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev" ;;
    python3) command -v python3 >/dev/null 2>&1 || missing="$missing python3" ;;
    time) [ -x /usr/bin/time ] || missing="$missing time" ;;
    *) dpkg -s "$pkg" >/dev/null 2>&1 || missing="$missing $pkg" ;;
  esac
done
# shellcheck disable=SC2086
[ -z "$missing" ] || install $missing || exit 1
# The run-time's package is known only once clang is there.
if [ $fuzzer_runtime = yes ] && ! fuzzer_runtime_found; then
  install "$(fuzzer_runtime_package)" && fuzzer_runtime_found || exit 1
fi
exit 0
