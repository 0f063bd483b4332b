#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the Debian package as a distribution would: the Debian build flags (with every
# hardening feature a packager may turn on), the programs linked dynamically, no tests.
#
#   tools/build-deb.sh BUILD_DIR [CMAKE_ARGS...]    (run from the source root)
#
# The package is left as BUILD_DIR/kepsrv_VERSION_ARCH.deb; its Maintainer field comes from
# -DKEPSRV_MAINTAINER="Name <address>". Without dpkg-buildflags (no dpkg-dev) the compiler's
# own defaults are used.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [CMAKE_ARGS...]" >&2; exit 2; }
dir=$1
shift
cxxflags="-O2 -g"
ldflags=""
if command -v dpkg-buildflags >/dev/null 2>&1; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
  ldflags=$(dpkg-buildflags --get LDFLAGS)
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF -DKEPSRV_STATIC=OFF -DKEPSRV_FBB_LAYOUT=ON \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-2}" >/dev/null
rm -f "$dir"/kepsrv_*.deb
(cd "$dir" && cpack -G DEB >cpack.log 2>&1) || { cat "$dir/cpack.log" >&2; exit 1; }
ls "$dir"/kepsrv_*.deb
