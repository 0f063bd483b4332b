#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The import file on a small filesystem that fills up in the middle of the satellite list
# (a 64 KiB tmpfs, mounted here when the test runs as root and may mount; skipped otherwise):
# exit code 1, the failed write logged and the list ended there, MAIL.IN keeping its earlier
# text and only whole messages; a later run that fits still appends whole after them.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] || { echo "skipped: not root"; exit 77; }
enter_scratch
mkdir full
if ! mount -t tmpfs -o size=64k kepsrv-full full 2>/dev/null; then
  echo "skipped: cannot mount"
  exit 77
fi
MOUNTED=$SCRATCH/full
cp EARLIER.MAIL full/MAIL.IN
big_database 400
configure full/MAIL.IN 4567
message MESSAGE.TXT N0ABC '?' '*' '/EX'
"$KEPSRV" MESSAGE.TXT
rc=$?
[ $rc = 1 ] || fail "exit code $rc"
check_whole full/MAIL.IN
check_log
check_log_line "ERROR: Can't write to target file full/MAIL.IN"
LC_ALL=C grep -aq "Satellite list sent\|satellites in" KEPSRV.LOG &&
  fail "a failed list logged as sent"
size=$(stat -c %s full/MAIL.IN)
[ "$size" -gt 20000 ] || fail "MAIL.IN of $size bytes: the device did not fill mid-list"
# Room for one more small reply: it goes after the whole messages.
big_database 1
configure full/MAIL.IN 4567
message SMALL.TXT N0XYZ '/EX'
"$KEPSRV" SMALL.TXT || fail "second run: exit code $?"
check_whole full/MAIL.IN
echo "ok: MAIL.IN of $size bytes when the device filled, whole messages only"
