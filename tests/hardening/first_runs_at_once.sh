#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# 32 runs started at once in a folder with neither MAIL.IN nor KEPSRV.LOG, repeated: each
# creates or opens both files, none fails because another made a file first, none empties
# what another wrote. Every run exits 0, every reply is in MAIL.IN whole, every run is in
# the log, and the log tells once that it was created.
source "$(dirname "$0")/lib.sh"
enter_scratch
RUNS=32
ROUNDS=${FIRST_RUNS_ROUNDS:-10}
configure MAIL.IN 4567
for ((i = 0; i < RUNS; i++)); do message "M$i.TXT" "N0C$i" '=AO-10' '/EX'; done
for ((round = 1; round <= ROUNDS; round++)); do
  rm -f MAIL.IN KEPSRV.LOG
  pids=()
  for ((i = 0; i < RUNS; i++)); do "$KEPSRV" "M$i.TXT" & pids+=($!); done
  for ((i = 0; i < RUNS; i++)); do
    wait "${pids[$i]}" || fail "round $round, run $i: exit code $?"
  done
  count=$("$WHOLE" MAIL.IN 2>&1) || fail "round $round: $count"
  [ "$count" = "whole_messages: $RUNS whole messages" ] || fail "round $round: $count"
  for ((i = 0; i < RUNS; i++)); do
    [ "$(LC_ALL=C grep -ac "^SP N0C$i < " MAIL.IN)" = 1 ] || fail "round $round: no reply to N0C$i"
    [ "$(LC_ALL=C grep -ac ": Message from N0C$i"$'\r' KEPSRV.LOG)" = 1 ] ||
      fail "round $round: run $i not logged"
  done
  [ "$(LC_ALL=C grep -ac ': Created KEPSRV log\.' KEPSRV.LOG)" = 1 ] ||
    fail "round $round: the log's creation not told once"
  LC_ALL=C grep -aq 'ERROR' KEPSRV.LOG && fail "round $round: an error logged"
done
echo "ok: $ROUNDS rounds of $RUNS first runs at once, every reply whole and every run logged"
