#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A run killed (SIGKILL) in the middle of a long satellite list, between two messages: MAIL.IN
# keeps its earlier text and holds only whole messages, the log keeps its earlier text and
# whole lines, and the next run appends its reply whole after them.
#
# The run is stopped (SIGSTOP) before it is killed: a stopped process stands between two
# system calls. Each message is written into a stretch that the file is first made longer
# by, so the kill falls between two messages, or between a part's stretch and its write: the
# file then ends in that stretch, NUL bytes only, which the run's record names and the next
# run removes.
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
killed=$(stat -c %s MAIL.IN)
stretch=$(/usr/bin/python3 -c 'import sys; t = open(sys.argv[1], "rb").read()
print(len(t) - len(t.rstrip(b"\0")))' MAIL.IN)
kept=$((killed - stretch))
head -c $kept MAIL.IN > KEPT.MAIL
check_whole KEPT.MAIL
if [ "$stretch" != 0 ]; then
  record=$(cat KEPSRV.MSG.$pid 2>/dev/null | cut -d' ' -f3,4)
  [ "$record" = "$kept $stretch" ] || fail "a stretch of $stretch NULs that no record names"
fi
check_log
LC_ALL=C grep -aq "Satellite list sent\|satellites in" KEPSRV.LOG &&
  fail "the list ended before the kill"

configure MAIL.IN 4567
message NEXT.TXT N0XYZ '=TWIN' '/EX'
"$KEPSRV" NEXT.TXT || fail "next run: exit code $?"
check_whole MAIL.IN
"$WHOLE" MAIL.IN EARLIER.MAIL --sender N0XYZ > NEXT.REPLY 2>/dev/null
cmp -s -i "$kept:0" MAIL.IN NEXT.REPLY || fail "the next reply is not appended whole at the end"
echo "ok: killed with $kept bytes of whole messages in MAIL.IN and a stretch of $stretch" \
  "NULs; the next reply after the whole messages"
