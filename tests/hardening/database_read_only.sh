#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# SATEL.DAT is only read, so a database the server may read but not write is answered from:
# (1) on a read-only bind mount (in a mount namespace of its own), (2) as a server user
# (nobody) with read permission only. (3) One it may not read ends the run with the log
# line, then the path tried and the system's reason; --check says the same.
source "$(dirname "$0")/lib.sh"
enter_scratch
configure MAIL.IN 4567
message ASK.TXT N0ABC '=AO-10' '/EX'
[ "$(id -u)" = 0 ] || { echo "SKIP: a read-only mount and another user need root"; exit 77; }

answered() {
  check_whole MAIL.IN
  LC_ALL=C grep -aq '^Satellite: AO-10' MAIL.IN || fail "$1: AO-10 not answered"
  LC_ALL=C grep -aq 'ERROR' KEPSRV.LOG && fail "$1: an error logged"
  return 0
}

tried=0
mkdir RO && mv SATEL.DAT RO/ && configure MAIL.IN 4567 &&
  sed -i 's|^SATEL.DAT|RO\\SATEL.DAT|' KEPSRV.CFG
if command -v unshare > /dev/null && unshare -m true 2> /dev/null; then
  reset_files
  unshare -m bash -c 'mount --bind RO RO && mount -o remount,bind,ro RO &&
    ! touch RO/SATEL.DAT 2>/dev/null && "$0" ASK.TXT' "$KEPSRV" ||
    fail "read-only mount: exit code $?"
  answered "read-only mount"
  tried=$((tried + 1))
fi
mv RO/SATEL.DAT . && rmdir RO && configure MAIL.IN 4567
AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
if command -v setpriv > /dev/null && "${AS[@]}" true 2> /dev/null; then
  chmod 0755 "$SCRATCH"
  chmod 0777 .
  reset_files
  chmod 0666 MAIL.IN KEPSRV.LOG
  chmod 0444 SATEL.DAT
  "${AS[@]}" "$KEPSRV" ASK.TXT || fail "read permission only: exit code $?"
  answered "read permission only"
  chmod 0000 SATEL.DAT
  reset_files
  "${AS[@]}" "$KEPSRV" ASK.TXT && fail "no read permission: exit code 0"
  check_log_line "ERROR: Can't locate satellite database file."
  check_log_line "Path tried: $SCRATCH/SATEL.DAT: Permission denied"
  cmp -s MAIL.IN EARLIER.MAIL || fail "no read permission: MAIL.IN changed"
  chmod 0444 SATEL.DAT
  "${AS[@]}" "$KEPSRV" --check > CHECK.TXT
  LC_ALL=C grep -q '^ok: database ' CHECK.TXT || fail "--check of a database that may only be read"
  tried=$((tried + 1))
fi
[ $tried -gt 0 ] || { echo "SKIP: neither a mount namespace nor setpriv here"; exit 77; }
echo "ok: $tried of 2 ways to a database the server may only read"
