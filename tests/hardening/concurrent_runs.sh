#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Two runs at once, each answering with a long satellite list into the same MAIL.IN and the
# same KEPSRV.LOG: every message is whole, and the messages of each run are, in order and
# byte for byte, those that the run writes when it runs alone. Their messages may alternate;
# the runs are repeated (up to five times) until they did, so that the lock is put to work.
source "$(dirname "$0")/lib.sh"
enter_scratch
doubled_database 12
configure MAIL.IN 0
message ALPHA.TXT ALPHA '*' '/EX'
message BRAVO.TXT BRAVO '*' '/EX'
for call in ALPHA BRAVO; do
  reset_files
  "$KEPSRV" $call.TXT || fail "$call alone: exit code $?"
  "$WHOLE" MAIL.IN EARLIER.MAIL --sender $call > $call.ALONE 2>/dev/null || fail "$call alone"
done
for attempt in 1 2 3 4 5; do
  reset_files
  "$KEPSRV" ALPHA.TXT & alpha=$!
  "$KEPSRV" BRAVO.TXT & bravo=$!
  wait $alpha || fail "ALPHA: exit code $?"
  wait $bravo || fail "BRAVO: exit code $?"
  check_whole MAIL.IN
  check_log
  for call in ALPHA BRAVO; do
    "$WHOLE" MAIL.IN EARLIER.MAIL --sender $call > $call.TOGETHER 2>/dev/null
    cmp -s $call.ALONE $call.TOGETHER || fail "the messages of $call differ from its run alone"
    [ "$(LC_ALL=C grep -ac "Message from $call" KEPSRV.LOG)" = 1 ] || fail "$call not logged"
  done
  [ "$(LC_ALL=C grep -ac 'satellites in .* parts required' KEPSRV.LOG)" = 2 ] ||
    fail "both lists not logged"
  switches=$(LC_ALL=C grep -a -E '^SP (ALPHA|BRAVO) ' MAIL.IN | uniq | wc -l)
  if [ "$switches" -gt 2 ]; then
    echo "ok: $((switches - 1)) changes between the two runs' messages, every message whole"
    exit 0
  fi
done
fail "the two runs never overlapped in five attempts"
