#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The database cut short in the middle of a long satellite list, as FBB's updater may rewrite
# it during a run: the run goes on without a crash and lists every record of the database as
# it read it at its start, and MAIL.IN and the log hold whole messages and whole lines.
#
# The run is stopped (SIGSTOP) once the list has begun, the file is cut to 6 records, and the
# run is let go on (SIGCONT).
source "$(dirname "$0")/lib.sh"
enter_scratch
doubled_database 15
configure MAIL.IN 0
message MESSAGE.TXT N0ABC '*' '/EX'
earlier=$(stat -c %s EARLIER.MAIL)
records=$(( $(stat -c %s SATEL.DAT) / 138 ))
"$KEPSRV" MESSAGE.TXT &
pid=$!
until [ "$(stat -c %s MAIL.IN)" -gt $((earlier + 100000)) ]; do
  kill -0 $pid 2>/dev/null || break
done
kill -STOP $pid 2>/dev/null
truncate -s $((6 * 138)) SATEL.DAT
kill -CONT $pid 2>/dev/null
{ wait $pid; } 2>/dev/null
rc=$?
[ $rc = 0 ] || fail "the run ended with exit code $rc after the database was cut"
check_whole MAIL.IN
check_log
listed=$(LC_ALL=C grep -ao '[0-9]* satellites in' KEPSRV.LOG | cut -d' ' -f1)
[ -n "$listed" ] || fail "the list did not end"
[ "$listed" = "$records" ] || fail "$listed of $records records were listed: the cut was met"
echo "ok: all $records records listed from the run's start; whole messages only"
