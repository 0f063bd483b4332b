#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package installed, removed and purged in a scratch root: dpkg --root with its
# own empty database, the maintainer scripts run without a chroot (they honour DPKG_ROOT, as
# dpkg sets it), dependencies not looked for. Checks the links of FBB's server folder, the
# configuration files, the log folder and the logrotate file after the install; after
# removal nothing but the configuration, after purge nothing at all; and the line for the
# sysop when FBB's daemon is installed.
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
grep -q "kepsrv: add" "$out" && fail "a line for the sysop without FBB installed"
link() {  # link PATH TARGET
  [ "$(readlink "$root$1")" = "$2" ] || fail "$1 is no link to $2 ($(readlink "$root$1"))"
}
link "$server/KEPSRV.CFG" /etc/kepsrv/KEPSRV.CFG
link "$server/KEPSRV.HLP" /etc/kepsrv/KEPSRV.HLP
link "$server/KEPSRV.LOG" /var/log/kepsrv/KEPSRV.LOG
[ -x "$root/usr/bin/$(readlink "$root/usr/bin/kepsrv")" ] ||
  [ -x "$(cd "$root/usr/bin" && readlink -f kepsrv)" ] || fail "usr/bin/kepsrv leads to no program"
[ -x "$root$server/kepsrv" ] || fail "no program $server/kepsrv"
cmp -s "$root/etc/kepsrv/KEPSRV.CFG" "$src/examples/fbb/KEPSRV.CFG" ||
  fail "/etc/kepsrv/KEPSRV.CFG is not examples/fbb/KEPSRV.CFG"
[ -f "$root/etc/kepsrv/KEPSRV.HLP" ] || fail "no /etc/kepsrv/KEPSRV.HLP"
grep -q '^/var/log/kepsrv/KEPSRV.LOG {' "$root/etc/logrotate.d/kepsrv" 2>/dev/null ||
  fail "no logrotate file for /var/log/kepsrv/KEPSRV.LOG"
[ -f "$root/var/log/kepsrv/KEPSRV.LOG" ] || fail "no /var/log/kepsrv/KEPSRV.LOG"
if command -v logrotate >/dev/null 2>&1; then
  logrotate --debug --state "$root/logrotate.state" "$root/etc/logrotate.d/kepsrv" \
    >"$out" 2>&1 || { cat "$out"; fail "logrotate does not read its file"; }
  rm -f "$root/logrotate.state"
fi
for name in conffiles postinst postrm; do
  [ -f "$admin/info/kepsrv.$name" ] || fail "the package has no $name"
done

# What runs leave: the log, a rotated log, the record of a message being appended.
echo "a run" > "$root/var/log/kepsrv/KEPSRV.LOG"
echo "an older run" > "$root/var/log/kepsrv/KEPSRV.LOG.1"
echo "1 2 3 4" > "$root$server/KEPSRV.MSG.4242"
dpkg_root -r kepsrv
want=$'./etc/kepsrv/KEPSRV.CFG\n./etc/kepsrv/KEPSRV.HLP\n./etc/logrotate.d/kepsrv'
[ "$(left)" = "$want" ] || fail "after dpkg -r, not the configuration alone:"$'\n'"$(left)"
dpkg_root -P kepsrv
[ -z "$(left)" ] || fail "after dpkg -P, files are left:"$'\n'"$(left)"

# With FBB's daemon there, the install ends with the one line for the sysop.
mkdir -p "$root/usr/sbin" && printf '#!/bin/sh\n' > "$root/usr/sbin/xfbbd" &&
  chmod 755 "$root/usr/sbin/xfbbd"
dpkg_root -i "$deb"
last=$(grep -v '^$' "$out" | tail -n 1)
case $last in
  "kepsrv: add 'server = KEPSRV kepsrv Satellite enquiry server' to /etc/ax25/fbb/fbb.conf, "*"restart the BBS daemon xfbbd") ;;
  *) fail "the install does not end with the line for the sysop: $last" ;;
esac
dpkg_root -P kepsrv
rm -f "$root/usr/sbin/xfbbd"
[ -z "$(left)" ] || fail "after the second purge, files are left:"$'\n'"$(left)"

[ $failed -eq 0 ] && echo "ok: installed, removed and purged in a scratch root"
exit $failed
