#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package installed, removed and purged in a scratch root: dpkg --root with its
# own empty database, the maintainer scripts run without a chroot (they honour DPKG_ROOT, as
# dpkg sets it), dependencies not looked for. Checks the links of FBB's server folder, the
# configuration files, the log (0640 root:adm, also as logrotate re-creates it), the update
# timer installed but not enabled; the package's autopkgtest run against the installed
# files; after removal the configuration and the log alone, after purge nothing at all; the
# sysop's next steps when FBB's daemon is installed, and the word on fbb.conf's server line
# when the package goes while the line is still there.
#
#   tests/package/install_remove.sh PACKAGE.deb
set -u
[ $# -eq 1 ] || { echo "usage: $0 PACKAGE.deb" >&2; exit 2; }
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
src=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-root.XXXXXX")
out=$root.out
trap 'rm -rf "$root" "$out"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" || exit 1
: > "$admin/status"
: > "$admin/available"
dpkg_root() {
  dpkg --root="$root" --log=/dev/null --force-script-chrootless --force-depends "$@" \
    >"$out" 2>&1 || { cat "$out"; fail "dpkg $*"; }
}
# Every file and link of the root but dpkg's own database, one a line.
left() { (cd "$root" && find . -path ./var/lib/dpkg -prune -o ! -type d -print | sort); }

server=$(dpkg-deb -c "$deb" | awk '$6 ~ /\/fbb\/server\/kepsrv$/ { print substr($6, 2) }')
[ -n "$server" ] || { echo "FAIL: no kepsrv in FBB's server folder of $deb"; exit 1; }
server=$(dirname "$server")

dpkg_root -i "$deb"
grep -q "^kepsrv:" "$out" && fail "words for the sysop without FBB installed: $(cat "$out")"
link() {  # link PATH TARGET
  [ "$(readlink "$root$1")" = "$2" ] || fail "$1 is no link to $2 ($(readlink "$root$1"))"
}
link "$server/KEPSRV.CFG" /etc/kepsrv/KEPSRV.CFG
link "$server/KEPSRV.HLP" /etc/kepsrv/KEPSRV.HLP
link "$server/KEPSRV.LOG" /var/log/kepsrv/KEPSRV.LOG
[ -x "$(cd "$root/usr/bin" && readlink -f kepsrv)" ] || fail "usr/bin/kepsrv leads to no program"
[ -x "$root$server/kepsrv" ] || fail "no program $server/kepsrv"
[ -x "$root/usr/libexec/kepsrv/kepsrv-update" ] || fail "no update job"
cmp -s "$root/etc/kepsrv/KEPSRV.CFG" "$src/examples/fbb/KEPSRV.CFG" ||
  fail "/etc/kepsrv/KEPSRV.CFG is not examples/fbb/KEPSRV.CFG"
for name in KEPSRV.HLP update.conf; do
  [ -f "$root/etc/kepsrv/$name" ] || fail "no /etc/kepsrv/$name"
  grep -q -x "/etc/kepsrv/$name" "$admin/info/kepsrv.conffiles" || fail "$name is no conffile"
done
for unit in service timer; do
  [ -f "$root/lib/systemd/system/kepsrv-update.$unit" ] || fail "no kepsrv-update.$unit"
done
[ -z "$(find "$root/etc" -name 'kepsrv-update.*')" ] ||
  fail "the update timer is enabled: $(find "$root/etc" -name 'kepsrv-update.*')"
for name in conffiles postinst postrm; do
  [ -f "$admin/info/kepsrv.$name" ] || fail "the package has no $name"
done

# The log names who asked for what: root and the operators (group adm) read it, nobody else.
log=$root/var/log/kepsrv/KEPSRV.LOG
mode() { stat -c '%U:%G %a' "$1" 2>/dev/null; }
[ "$(mode "$log")" = "root:adm 640" ] || fail "KEPSRV.LOG after the install: $(mode "$log")"
rotate=$root/etc/logrotate.d/kepsrv
grep -q '^/var/log/kepsrv/KEPSRV.LOG {' "$rotate" 2>/dev/null ||
  fail "no logrotate file for /var/log/kepsrv/KEPSRV.LOG"
grep -q -x -E '[[:space:]]*create 0640 root adm' "$rotate" ||
  fail "logrotate does not re-create the log 0640 root adm"
if command -v logrotate >/dev/null 2>&1; then
  # A rotation forced on the package's file, its path moved into the scratch root.
  sed "s|^/var/log/kepsrv/|$root/var/log/kepsrv/|" "$rotate" > "$root/logrotate.conf"
  echo "a run" > "$log"
  logrotate --force --state "$root/logrotate.state" "$root/logrotate.conf" >"$out" 2>&1 ||
    { cat "$out"; fail "logrotate"; }
  [ -s "$log.1" ] || fail "logrotate did not rotate KEPSRV.LOG"
  [ "$(mode "$log")" = "root:adm 640" ] || fail "KEPSRV.LOG after logrotate: $(mode "$log")"
  rm -f "$root/logrotate.conf" "$root/logrotate.state" "$log.1"
else
  echo "note: no logrotate here: its file is checked, not run"
fi

# Installed over itself (an upgrade): the log is kept, and one that earlier packages left
# readable by everybody is closed to others.
echo "a run" > "$log"
chgrp root "$log" && chmod 0644 "$log"
dpkg_root -i "$deb"
[ "$(cat "$log")" = "a run" ] || fail "the upgrade changed the log"
[ "$(mode "$log")" = "root:adm 640" ] || fail "KEPSRV.LOG after the upgrade: $(mode "$log")"

# The package's autopkgtest, against the files installed here.
(cd "$src" && KEPSRV_ROOT=$root "$src/debian/tests/answer-request") >"$out" 2>&1 ||
  { cat "$out"; fail "the autopkgtest answer-request"; }

# What runs leave: the log, a rotated log, the record of a message being appended.
echo "a run" > "$log"
echo "an older run" > "$log.1"
echo "1 2 3 4" > "$root$server/KEPSRV.MSG.4242"
dpkg_root -r kepsrv
# (deb-systemd-helper keeps the timer's state until the purge, as for every package's unit.)
want=$'./etc/kepsrv/KEPSRV.CFG\n./etc/kepsrv/KEPSRV.HLP\n./etc/kepsrv/update.conf
./etc/logrotate.d/kepsrv\n./var/lib/systemd/deb-systemd-helper-enabled/kepsrv-update.timer.dsh-also
./var/log/kepsrv/KEPSRV.LOG\n./var/log/kepsrv/KEPSRV.LOG.1'
[ "$(left)" = "$want" ] || fail "after dpkg -r, not the configuration and the log alone:"$'\n'"$(left)"
[ "$(cat "$log")" = "a run" ] || fail "dpkg -r changed the log"
dpkg_root -P kepsrv
[ -z "$(left)" ] || fail "after dpkg -P, files are left:"$'\n'"$(left)"

# With FBB's daemon there, a first install ends with the sysop's next steps.
mkdir -p "$root/usr/sbin" && printf '#!/bin/sh\n' > "$root/usr/sbin/xfbbd" &&
  chmod 755 "$root/usr/sbin/xfbbd"
dpkg_root -i "$deb"
steps=$(grep '^kepsrv:' "$out")
for step in 'kepsrv --setup' 'systemctl enable --now kepsrv-update.timer' 'restart .*xfbbd'; do
  grep -q -e "$step" <<< "$steps" || fail "the install names no next step '$step': $steps"
done
# Removed while fbb.conf still declares it: the sysop is told how to take the line out.
mkdir -p "$root/etc/ax25/fbb" &&
  printf 'callsign = N0BBS\nserver = KEPSRV  kepsrv  Satellite enquiry server\n' \
    > "$root/etc/ax25/fbb/fbb.conf"
dpkg_root -r kepsrv
grep -q "kepsrv --setup --remove" "$out" || fail "no word on fbb.conf's server line: $(cat "$out")"
dpkg_root -P kepsrv
rm -f "$root/usr/sbin/xfbbd" "$root/etc/ax25/fbb/fbb.conf"
rmdir "$root/etc/ax25/fbb" "$root/etc/ax25" "$root/usr/sbin" 2>/dev/null
[ -z "$(left)" ] || fail "after the second purge, files are left:"$'\n'"$(left)"
# Without the server line, the removal says nothing of it.
dpkg_root -i "$deb"
dpkg_root -P kepsrv
grep -q "kepsrv --setup --remove" "$out" && fail "a word on a server line that is not there"

[ $failed -eq 0 ] && echo "ok: installed, removed and purged in a scratch root"
exit $failed
