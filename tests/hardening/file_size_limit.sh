#!/bin/bash
# The import file reaches the file-size limit (ulimit -f) in the middle of the satellite
# list: the run ends by itself with exit code 0, logs the failed writes, and MAIL.IN keeps its
# earlier text and every message that fitted whole, the one that did not cut back.
source "$(dirname "$0")/lib.sh"
enter_scratch
big_database 400
configure MAIL.IN 4567
message MESSAGE.TXT N0ABC '*' '/EX'
(ulimit -f 64 && exec "$KEPSRV" MESSAGE.TXT)
rc=$?
[ $rc = 0 ] || fail "exit code $rc"
check_whole MAIL.IN
check_log
check_log_line "ERROR: Can't write to target file MAIL.IN"
check_log_line "2400 satellites in 9 parts required."
size=$(stat -c %s MAIL.IN)
[ "$size" -gt 20000 ] && [ "$size" -le 65536 ] || fail "MAIL.IN of $size bytes: not cut mid-list"
echo "ok: MAIL.IN of $size bytes, whole messages only"
