#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the build's prerequisites; as root, installs the missing ones with apt-get.
#
#   tools/ensure-prereqs.sh [PACKAGE...]
#
# cmake, g++ and make are always needed; the packages named are needed besides (such as
# libgtest-dev for the tests).
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
for pkg in "$@"; do
  case $pkg in
    libgtest-dev) [ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev" ;;
    dpkg-dev) command -v dpkg-buildflags >/dev/null 2>&1 || missing="$missing dpkg-dev" ;;
    lintian) command -v lintian >/dev/null 2>&1 || missing="$missing lintian" ;;
    clang) command -v clang++ >/dev/null 2>&1 || missing="$missing clang" ;;
    libclang-rt-14-dev) [ -d /usr/lib/llvm-14/lib/clang ] && \
        ls /usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 \
        || missing="$missing libclang-rt-14-dev" ;;
    libbenchmark-dev) [ -f /usr/include/benchmark/benchmark.h ] || missing="$missing libbenchmark-dev" ;;
    python3) command -v python3 >/dev/null 2>&1 || missing="$missing python3" ;;
    time) [ -x /usr/bin/time ] || missing="$missing time" ;;
    *) dpkg -s "$pkg" >/dev/null 2>&1 || missing="$missing $pkg" ;;
  esac
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null && exit 0
  echo "could not install:$missing" >&2
  exit 1
fi
echo "missing prerequisites:$missing (install them with: sudo apt-get install -y$missing)" >&2
exit 1
