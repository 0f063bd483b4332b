#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The import file reaches the file-size limit (ulimit -f) in the middle of the satellite
# list: the run ends by itself with exit code 1, logs the failed write and ends the list there,
# and MAIL.IN keeps its earlier text and every message that fitted whole, the one that did not
# cut back.
source "$(dirname "$0")/lib.sh"
enter_scratch
big_database 400
configure MAIL.IN 4567
message MESSAGE.TXT N0ABC '*' '/EX'
(ulimit -f 64 && exec "$KEPSRV" MESSAGE.TXT)
rc=$?
[ $rc = 1 ] || fail "exit code $rc"
check_whole MAIL.IN
check_log
check_log_line "ERROR: Can't write to target file MAIL.IN"
LC_ALL=C grep -aq "Satellite list sent\|satellites in" KEPSRV.LOG &&
  fail "a failed list logged as sent"
size=$(stat -c %s MAIL.IN)
[ "$size" -gt 20000 ] && [ "$size" -le 65536 ] || fail "MAIL.IN of $size bytes: not cut mid-list"
echo "ok: MAIL.IN of $size bytes, whole messages only"
