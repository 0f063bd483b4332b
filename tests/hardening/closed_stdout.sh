#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Standard output a pipe whose reader has gone: the usage screen and the one line that reports
# a run log that cannot be created are lost, but the program still ends by itself with its
# exit code (2 for the usage screen, 1 for the run log) and touches nothing else.
source "$(dirname "$0")/lib.sh"
enter_scratch
message MESSAGE.TXT N0ABC '/EX'

# Runs kepsrv with the arguments given, its standard output a pipe that is closed by the time
# it writes (the reader exits at once, the writer starts later); leaves its exit code in RC.
closed_run() {
  { sleep 0.3; "$KEPSRV" "$@"; echo $? > RC; } | true
}

closed_run
[ "$(cat RC)" = 2 ] || fail "usage screen: exit code $(cat RC)"
closed_run MESSAGE.TXT extra
[ "$(cat RC)" = 2 ] || fail "usage screen, two parameters: exit code $(cat RC)"
rm KEPSRV.LOG
mkdir KEPSRV.LOG
closed_run MESSAGE.TXT
[ "$(cat RC)" = 1 ] || fail "run log a folder: exit code $(cat RC)"
cmp -s MAIL.IN EARLIER.MAIL || fail "MAIL.IN changed"
[ -z "$(ls -A KEPSRV.LOG)" ] || fail "something written into the folder KEPSRV.LOG"
echo "ok: exit codes 2 and 1 with standard output closed"
