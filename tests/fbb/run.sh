#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# KEPSRV behind FBB's own Linux daemon (xfbbd, Debian package fbb 7.011): runs the cases of
# test_fbb.py against a real BBS.
#
#   tests/fbb/run.sh KEPSRV_BINARY
#
# FBB's package is looked for unpacked in FBB_PKG (default: fbb-pkg beside the binary), where
# make test's prerequisites step unpacks it (tools/ensure-prereqs.sh --fbb DIR, which also
# installs the libax25 its daemon loads); the test itself installs nothing. When something is
# missing it prints "SKIP: reason" and exits 0. Every daemon it started is stopped by its
# process id on the way out, whatever happened.
set -u

here=$(cd "$(dirname "$0")" && pwd)
[ $# -eq 1 ] || { echo "usage: $0 KEPSRV_BINARY" >&2; exit 2; }
kepsrv=$(cd "$(dirname "$1")" 2>/dev/null && pwd)/$(basename "$1")
[ -x "$kepsrv" ] || { echo "FAIL: no kepsrv binary at $1" >&2; exit 1; }
pkg=${FBB_PKG:-$(dirname "$kepsrv")/fbb-pkg}

skip() { echo "SKIP: $*"; exit 0; }
prereqs="make test unpacks it as root; or: tools/ensure-prereqs.sh --fbb $pkg"

command -v python3 >/dev/null 2>&1 ||
  skip "python3 is missing (make test installs it as root; or: apt-get install python3)"
[ -x "$pkg/usr/sbin/xfbbd" ] || skip "FBB's package is not unpacked in $pkg ($prereqs)"
missing=$(ldd "$pkg/usr/sbin/xfbbd" 2>&1 | grep 'not found')
[ -z "$missing" ] || skip "xfbbd cannot load: $missing ($prereqs)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-fbb.XXXXXX")
runner=""

kill_tree() {  # the descendants of a process, each by its id, deepest first
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    kill_tree "$child"
    kill -KILL "$child" 2>/dev/null
  done
}

stop_all() {
  # Each running BBS leaves "DAEMON_PID YES_PID" in its daemon.pids until it is stopped.
  [ -n "$runner" ] && kill -TERM "$runner" 2>/dev/null && wait "$runner" 2>/dev/null
  local f pid
  for f in "$scratch"/*/daemon.pids; do
    [ -f "$f" ] || continue
    for pid in $(cat "$f"); do
      case $( { tr '\0' ' ' < "/proc/$pid/cmdline"; } 2>/dev/null) in
        *xfbbd*)  # it does not act on SIGTERM while it waits for a server
          kill_tree "$pid"; kill -TERM "$pid" 2>/dev/null
          for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
          kill -KILL "$pid" 2>/dev/null ;;
        yes\ Y*) kill -TERM "$pid" 2>/dev/null ;;
      esac
    done
  done
}
trap stop_all EXIT
trap 'exit 143' TERM INT HUP

KEPSRV=$kepsrv FBB_PKG=$pkg FBB_SCRATCH=$scratch python3 -B "$here/test_fbb.py" &
runner=$!
wait "$runner"
status=$?
runner=""
if [ "$status" = 0 ]; then
  rm -rf "$scratch"
else
  echo "FAIL: the BBS folders are kept in $scratch" >&2
fi
exit "$status"
