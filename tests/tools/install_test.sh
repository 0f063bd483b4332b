#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The installed tree and the Debian package of a build: the files where they belong, the
# installed programs answering the installed example, and the package installing into and
# removing from a dpkg root of its own.
#
#   install_test.sh BUILD_DIR
set -u
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expected="bin/kepsrv
bin/satdat
share/doc/kepsrv/README.md
share/doc/kepsrv/changelog.gz
share/doc/kepsrv/copyright
share/doc/kepsrv/examples/AMATEUR.XML
share/doc/kepsrv/examples/KEPS.TXT
share/doc/kepsrv/examples/KEPSRV.CFG
share/doc/kepsrv/examples/KEPSRV.HLP
share/doc/kepsrv/examples/MESSAGE.TXT
share/doc/kepsrv/examples/fbb/KEPSRV.CFG
share/lintian/overrides/kepsrv
share/man/man1/kepsrv.1.gz
share/man/man1/satdat.1.gz"

# make install PREFIX=/opt/kepsrv DESTDIR=...
DESTDIR=$scratch/dest cmake --install "$build" --prefix /opt/kepsrv >"$scratch/install.log" 2>&1 ||
  fail "cmake --install: $(tail -n 1 "$scratch/install.log")"
prefix=$scratch/dest/opt/kepsrv
found=$(cd "$prefix" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed files differ:
$found"
gzip -t "$prefix/share/man/man1/kepsrv.1.gz" "$prefix/share/man/man1/satdat.1.gz" \
  "$prefix/share/doc/kepsrv/changelog.gz" || fail "a manual page or the changelog is no gzip file"

# The installed programs on the installed example.
mkdir "$scratch/run" && cp "$prefix/share/doc/kepsrv/examples/"* "$scratch/run/"
( cd "$scratch/run" && "$prefix/bin/satdat" import -o SATEL.DAT KEPS.TXT >/dev/null &&
  "$prefix/bin/kepsrv" MESSAGE.TXT ) || fail "the installed programs did not run"
grep -q '^1 43013U  0   0   18020.90595486 -.00000036' "$scratch/run/MAIL.IN" 2>/dev/null ||
  fail "the installed kepsrv did not answer #43013 in NASA form"

# The Debian package, where the tools to make and read one are at hand.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && command -v dpkg >/dev/null
then
  ( cd "$build" && cpack -G DEB -B "$scratch/deb" >"$scratch/cpack.log" 2>&1 ) ||
    fail "cpack: $(tail -n 3 "$scratch/cpack.log")"
  deb=$(ls "$scratch"/deb/kepsrv_*.deb 2>/dev/null)
  if [ -n "$deb" ]; then
    [ "$(dpkg-deb -f "$deb" Package)" = kepsrv ] || fail "package name"
    root=$scratch/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    : > "$root/var/lib/dpkg/status"
    dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
      fail "dpkg -i: $(tail -n 2 "$scratch/dpkg.log")"
    found=$(cd "$root/usr" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
    [ "$found" = "$expected" ] || fail "packaged files differ:
$found"
    dpkg --root="$root" --force-not-root -P kepsrv >>"$scratch/dpkg.log" 2>&1 ||
      fail "dpkg -P: $(tail -n 2 "$scratch/dpkg.log")"
    left=$(cd "$root" && find . -path ./var -prune -o ! -name . -print)
    [ -z "$left" ] || fail "left behind after purge: $left"
  else
    fail "cpack made no package"
  fi
else
  echo "(no cpack or dpkg here: the package is not checked)"
fi

[ "$failures" -eq 0 ] && echo "install and package: ok"
[ "$failures" -eq 0 ]
