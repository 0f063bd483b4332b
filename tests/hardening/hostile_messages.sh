#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Hostile incoming messages, generated here:  hostile_messages.sh KEPSRV WHOLE_MESSAGES CASE
#
#   million_lines     1,000,000 body lines passed over, then a search and /EX
#   million_unknown   1,000,000 unknown commands and no end line: 100 logged, the rest counted
#   long_lines        head and body lines of 100,000 characters
#   million_requests  500,000 '?' and 500,000 '*' lines, at the default limit and the largest
#   only_overflow     1,000,000 searches with maxReplySize 0
#
# Each run must end by itself with exit code 0 and answer as a small message that the rules
# make equivalent: the same MAIL.IN and the same log (date stamps masked), or the counts of
# answers stated. MAIL.IN holds only whole messages after the earlier text in every case.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/message_lines.sh"
CASE=$3
HEAD=$'SP KEPSRV < N0ABC\r\nHostile\r\n'
enter_scratch


# Runs the message file $1 from fresh MAIL.IN and KEPSRV.LOG; leaves RUN.MAIL and RUN.LOG.
run() {
  reset_files
  "$KEPSRV" "$1"
  local rc=$?
  [ $rc = 0 ] || fail "$1: exit code $rc"
  check_whole MAIL.IN
  check_log
  cp MAIL.IN "$1.MAIL"
  masked_log KEPSRV.LOG > "$1.LOG"
}

# The big message $1 answers exactly as the small message $2.
same_answer() {
  run "$1"
  run "$2"
  cmp -s "$1.MAIL" "$2.MAIL" || fail "MAIL.IN of $1 differs from that of $2"
  cmp -s "$1.LOG" "$2.LOG" || fail "KEPSRV.LOG of $1 differs from that of $2"
}

count() { LC_ALL=C grep -acxF "$1"$'\r' "$2"; }

case $CASE in
  million_lines)
    { printf '%s' "$HEAD"; lines 1000000 /x -x - /EXIT /; printf '=TWIN\r\n/EX\r\n'; } > BIG.TXT
    { printf '%s' "$HEAD"; printf '=TWIN\r\n/EX\r\n'; } > SMALL.TXT
    same_answer BIG.TXT SMALL.TXT
    ;;
  million_unknown)
    { printf '%s' "$HEAD"; lines 1000000 hello; } > BIG.TXT
    run BIG.TXT
    [ "$(LC_ALL=C grep -ac 'Unknown command: "hello"' BIG.TXT.LOG)" = 100 ] ||
      fail "not exactly 100 unknown commands logged"
    [ "$(LC_ALL=C grep -a -B 1 -x $'DD Mmm YYYY @ HH:MM: End of message.\r' BIG.TXT.LOG |
         head -n 1)" = \
      $'DD Mmm YYYY @ HH:MM: Unknown commands not logged: 999900.\r' ] ||
      fail "no count of the unknown commands left out before the end line"
    [ "$(stat -c %s KEPSRV.LOG)" -lt 8192 ] || fail "the log of the run is not a few kilobytes"
    { printf '%s' "$HEAD"; printf 'hello\r\n'; } > SMALL.TXT
    run SMALL.TXT
    cmp -s BIG.TXT.MAIL SMALL.TXT.MAIL || fail "the reply differs from that of one unknown line"
    [ "$(tail -n 2 BIG.TXT.LOG | head -n 1)" = $'DD Mmm YYYY @ HH:MM: End of message.\r' ] ||
      fail "the run did not end with End of message. (before where the reply went)"
    ;;
  long_lines)
    x=$(printf '%*s' 100000 '' | tr ' ' x)
    long=("SP KEPSRV @ MYBBS < N0ABC$x" "Subject $x" "R:abc @HOME.BBS $x" "=TWIN$x" "=$x"
          "#100$x" "#$x" "?$x" "-N$x" "*$x" "$x" "/EX")
    for line in "${long[@]}"; do printf '%s\r\n' "$line"; done > BIG.TXT
    for line in "${long[@]}"; do printf '%s\r\n' "${line:0:255}"; done > SMALL.TXT
    same_answer BIG.TXT SMALL.TXT
    ;;
  million_requests)
    { printf '%s' "$HEAD"; lines 1000000 '?' '*'; } > BIG.TXT
    { printf '%s' "$HEAD"; lines 1000 '?' '*'; } > SMALL.TXT
    same_answer BIG.TXT SMALL.TXT
    count 'Remaining lines not processed, reply too large.' BIG.TXT.MAIL > /dev/null ||
      fail "no overflow at the default limit"
    configure MAIL.IN 999999999
    run BIG.TXT
    [ "$(count 'Help text sent separately.' BIG.TXT.MAIL)" = 1 ] &&
      [ "$(count 'Help text already sent.' BIG.TXT.MAIL)" = 499999 ] &&
      [ "$(count 'List of known satellites sent.' BIG.TXT.MAIL)" = 1 ] &&
      [ "$(count 'Satellite list already sent.' BIG.TXT.MAIL)" = 499999 ] ||
      fail "not every request answered at the largest limit"
    [ "$(count 'KEPSRV HELP' BIG.TXT.MAIL)" = 1 ] &&
      [ "$(count 'KEPSRV BBS Satellite List: Part 1' BIG.TXT.MAIL)" = 1 ] ||
      fail "the help text or the list not sent exactly once"
    ;;
  only_overflow)
    configure MAIL.IN 0
    { printf '%s' "$HEAD"; lines 1000000 '#12345'; } > BIG.TXT
    { printf '%s' "$HEAD"; lines 2 '#12345'; } > SMALL.TXT
    same_answer BIG.TXT SMALL.TXT
    count 'Remaining lines not processed, reply too large.' BIG.TXT.MAIL > /dev/null ||
      fail "no overflow note"
    ;;
  *)
    fail "no case $CASE"
    ;;
esac
echo "ok: $CASE"
