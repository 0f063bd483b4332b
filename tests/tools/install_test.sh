#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The installed tree of a build: the files where they belong, and the installed programs
# answering the installed example. (The Debian package is built and checked by make test's
# debian, lintian and package-root stages.)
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
share/kepsrv/AMATEUR.XML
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

[ "$failures" -eq 0 ] && echo "install: ok"
[ "$failures" -eq 0 ]
