#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A run killed (SIGKILL) in the middle of a long satellite list, between two messages: MAIL.IN
# keeps its earlier text and holds only whole messages, the log keeps its earlier text and
# whole lines, and the next run appends its reply whole after them.
#
# The run is stopped (SIGSTOP) before it is killed: a stopped process stands between two
# system calls, and each message is one write, so the kill falls between two messages.
source "$(dirname "$0")/lib.sh"
enter_scratch
doubled_database 14
configure MAIL.IN 0
message MESSAGE.TXT N0ABC '*' '/EX'
earlier=$(stat -c %s EARLIER.MAIL)
"$KEPSRV" MESSAGE.TXT &
pid=$!
until [ "$(stat -c %s MAIL.IN)" -gt $((earlier + 1000000)) ]; do
  kill -0 $pid 2>/dev/null || break
done
kill -STOP $pid 2>/dev/null
kill -KILL $pid 2>/dev/null
{ wait $pid; } 2>/dev/null
rc=$?
[ $rc = 137 ] || fail "the run was not killed in the middle of the list (exit code $rc)"
check_whole MAIL.IN
check_log
LC_ALL=C grep -aq "Satellite list sent\|satellites in" KEPSRV.LOG &&
  fail "the list ended before the kill"
killed=$(stat -c %s MAIL.IN)

configure MAIL.IN 4567
message NEXT.TXT N0XYZ '=TWIN' '/EX'
"$KEPSRV" NEXT.TXT || fail "next run: exit code $?"
check_whole MAIL.IN
"$WHOLE" MAIL.IN EARLIER.MAIL --sender N0XYZ > NEXT.REPLY 2>/dev/null
cmp -s -i "$killed:0" MAIL.IN NEXT.REPLY || fail "the next reply is not appended whole at the end"
echo "ok: killed with $killed bytes in MAIL.IN, whole messages only; the next reply after them"
