#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The package's autopkgtest (debian/tests/) run by autopkgtest itself in a scratch Debian
# system: a minimal system of the host's release made by mmdebstrap from the host's apt
# sources, where autopkgtest-virt-chroot installs the package with its dependencies and runs
# the tests (among them the sysop's first hour beside FBB's own daemon, which that system
# gets from the archive); the system is removed afterwards. Needs root (for chroot) and
# Debian's archive.
#
#   tests/package/autopkgtest.sh PACKAGE.deb SOURCE.dsc
set -u
[ $# -eq 2 ] || { echo "usage: $0 PACKAGE.deb SOURCE.dsc" >&2; exit 2; }
[ "$(id -u)" = 0 ] || { echo "FAIL: autopkgtest-virt-chroot needs root"; exit 1; }
release=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null)
[ -n "$release" ] || { echo "FAIL: no VERSION_CODENAME in /etc/os-release"; exit 1; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-autopkgtest.XXXXXX")
# Nothing may stay mounted under the system removed (mmdebstrap unmounts what it mounts).
cleanup() {
  if findmnt -r -n -o TARGET | grep -q -F "$dir/"; then
    echo "FAIL: file systems still mounted under $dir, left there"
  else
    rm -rf "$dir"
  fi
}
trap cleanup EXIT

if ! mmdebstrap --mode=root --variant=minbase "$release" "$dir/root" >"$dir/mmdebstrap.log" 2>&1
then
  tail -n 20 "$dir/mmdebstrap.log"
  echo "FAIL: mmdebstrap could not make a $release system"
  exit 1
fi
autopkgtest --apt-upgrade --output-dir "$dir/out" "$1" "$2" -- chroot "$dir/root" \
  >"$dir/autopkgtest.log" 2>&1
status=$?
if [ $status -ne 0 ]; then
  tail -n 40 "$dir/autopkgtest.log"
  echo "FAIL: autopkgtest exited $status"
  exit 1
fi
sed 's/^/autopkgtest: /' "$dir/out/summary"
# What each test found, in its last line, and the first hour's figures.
for out in "$dir"/out/*-stdout; do
  [ -f "$out" ] || continue
  grep -E '^(the reply was in|kepsrv-update: )' "$out"
  tail -n 1 "$out"
done | sed 's/^/autopkgtest: /'
exit 0
