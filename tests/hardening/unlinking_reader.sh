#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs at once beside a reader that does what the BBS does with the import file: it takes the
# lock, reads MAIL.IN and removes it, again and again. A run that opened the file before the
# reader removed it must append to the file that the path names once it holds the lock, never
# to the removed one: every message of every run that exits 0 is read exactly once, whole.
source "$(dirname "$0")/lib.sh"
enter_scratch
RUNS=32
ROUNDS=${UNLINKING_READER_ROUNDS:-20}
configure MAIL.IN 4567
rm -f MAIL.IN
# Three messages a run: the reply, the help message and the list in one part.
for ((i = 0; i < RUNS * ROUNDS; i++)); do
  message "M$i.TXT" "$(printf 'N%05d' $i)" '=AO-10' '?' '*' '/EX'
done
touch STOP.NOT
(
  while [ -e STOP.NOT ]; do
    flock MAIL.IN sh -c 'cat MAIL.IN >> READ.MAIL && rm -f MAIL.IN'
  done
) &
reader=$!
done_ok=()
for ((round = 0; round < ROUNDS; round++)); do
  pids=()
  for ((k = 0; k < RUNS; k++)); do
    "$KEPSRV" "M$((round * RUNS + k)).TXT" & pids+=($!)
  done
  for ((k = 0; k < RUNS; k++)); do
    wait "${pids[$k]}" && done_ok+=($((round * RUNS + k)))
  done
done
rm STOP.NOT
wait $reader
[ -e MAIL.IN ] && cat MAIL.IN >> READ.MAIL
: > EMPTY
"$WHOLE" READ.MAIL EMPTY > /dev/null || fail "what was read is not whole messages"
lost=0
for i in "${done_ok[@]}"; do
  n=$(LC_ALL=C grep -ac "^SP $(printf 'N%05d' $i) < " READ.MAIL)
  [ "$n" = 3 ] || { lost=$((lost + 1)); echo "run $i: $n of its 3 messages read" >&2; }
done
[ $lost = 0 ] || fail "$lost of ${#done_ok[@]} runs that exited 0 lost or doubled a message"
[ ${#done_ok[@]} = $((RUNS * ROUNDS)) ] || { LC_ALL=C grep -a ERROR KEPSRV.LOG | sort | uniq -c | head -5 >&2; }
[ ${#done_ok[@]} = $((RUNS * ROUNDS)) ] ||
  fail "$((RUNS * ROUNDS - ${#done_ok[@]})) runs did not exit 0"
echo "ok: $((RUNS * ROUNDS)) runs beside a reader that removes MAIL.IN, every message read once"
