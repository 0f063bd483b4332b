#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package as a distribution does, with dpkg-buildpackage -us -uc -b, from a
# copy of the source tree in DIR (the files git tracks and the new ones it does not ignore),
# so that the tree itself stays clean and the package lands in DIR; beside it the source
# package (dpkg-source --build of the same copy).
#
#   tools/build-deb.sh DIR      (run from the source root)
#
# From the environment: JOBS (parallel jobs), KEPSRV_MAINTAINER ("Name <address>" for the
# package's Maintainer field), and the variables dpkg-buildflags reads, such as
# DEB_CXXFLAGS_APPEND=-Werror, which make test sets. The whole build's output is kept in
# DIR/build.log; the last lines of it are shown when the build fails.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 DIR" >&2; exit 2; }
mkdir -p "$1"
dir=$(cd "$1" && pwd)
version=$(dpkg-parsechangelog -S Version)
src=$dir/kepsrv-$version
rm -rf "$dir"/kepsrv-* "$dir"/kepsrv_*
mkdir "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$src"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi
# The source package first, from the clean copy (lintian checks it too).
(cd "$dir" && dpkg-source --build "kepsrv-$version") >"$dir/source.log" 2>&1 ||
  { cat "$dir/source.log" >&2; exit 1; }
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=${JOBS:-2}"
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$dir/build.log" 2>&1; then
  tail -n 40 "$dir/build.log" >&2
  echo "$0: dpkg-buildpackage failed (the whole output: $dir/build.log)" >&2
  exit 1
fi
rm -rf "$src"
ls "$dir"/kepsrv_*.deb
