#!/bin/sh
# Checks the build's prerequisites; as root, installs the missing ones with apt-get.
missing=""
command -v cmake >/dev/null 2>&1 || missing="$missing cmake"
command -v g++ >/dev/null 2>&1 || missing="$missing g++"
command -v make >/dev/null 2>&1 || missing="$missing make"
[ -f /usr/include/gtest/gtest.h ] || missing="$missing libgtest-dev"
for pkg in "$@"; do
  case $pkg in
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
