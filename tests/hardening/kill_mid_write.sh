#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs killed (SIGKILL) while a long list goes into MAIL.IN in one write, each followed by a
# whole run, with no import between them: each following run cuts the unfinished message
# off before it appends and logs it, so MAIL.IN holds only whole messages, every whole
# run's reply among them. (tests/fbb does the same behind the BBS's daemon.)
source "$(dirname "$0")/lib.sh"
enter_scratch
doubled_database 14
configure MAIL.IN 999999999
message LIST.TXT N0ABC '*' '/EX'
message WHOLE.TXT N0XYZ '=TWIN' '/EX'
runs=12
for ((i = 0; i < runs; i++)); do
  run_killed_mid_write LIST.TXT
  "$KEPSRV" WHOLE.TXT || fail "whole run: exit code $?"
done
check_whole MAIL.IN
check_log
replies=$("$WHOLE" MAIL.IN EARLIER.MAIL --sender N0XYZ | LC_ALL=C grep -ac '^Re: Hardening')
[ "$replies" = $runs ] || fail "$replies of the $runs whole replies in MAIL.IN"
cut=$(LC_ALL=C grep -ac 'Unfinished message of an earlier run removed from MAIL.IN: ' KEPSRV.LOG)
ls KEPSRV.MSG.* >/dev/null 2>&1 && fail "a record left behind after the last run"
[ "$cut" -gt 0 ] || fail "no run was killed in the middle of its list"
echo "ok: $cut of $runs killed runs left an unfinished message, each cut off by the next run"
