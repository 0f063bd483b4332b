#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A server folder that others may write, and a local user (nobody) who plants files of a
# record's name. (1) A record built from MAIL.IN's own bytes and stat, that would cut the
# three pending messages of other users were it the server's own: the run leaves them whole,
# says once that the file is no record of its own and leaves it. (2) A FIFO put in the place
# of a list run's record while it runs, and another run beside it: neither hangs holding the
# lock, both answer whole. (3) Thousands of files of a record's name: the run names a few of
# them in the log and counts the rest in one line. (4) A file of nobody's at the name of a
# coming run's record: the run records its list under another name, so that a kill in the
# middle of it is still repaired. Needs root (to run as nobody); skipped
# otherwise.
source "$(dirname "$0")/lib.sh"
[ "$(id -u)" = 0 ] && command -v setpriv > /dev/null || { echo "skipped: not root"; exit 77; }
AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
"${AS[@]}" true 2>/dev/null || { echo "skipped: cannot run as nobody"; exit 77; }
enter_scratch
chmod 0755 "$SCRATCH"
chmod 0777 .
configure MAIL.IN 4567
message WHOLE.TXT N0XYZ '=TWIN' '/EX'
PENDING=
for i in 1 2 3; do PENDING+="SP N0U$i < N0S$i"$'\r\n'"Note $i"$'\r\nText.\r\n/EX\r\n'; done

hex() { od -An -v -tx1 | tr -d ' \n'; }

# (1) what the record of a run killed right after it made its stretch would hold, the
# stretch being the pending messages and a NUL byte that nobody appended.
printf '%s' "$PENDING" >> MAIL.IN
chmod 0666 MAIL.IN
start=$(stat -c %s EARLIER.MAIL)
"${AS[@]}" sh -c 'printf "\0" >> MAIL.IN' || fail "nobody cannot append to MAIL.IN"
cp MAIL.IN PLANTED.MAIL
size=$(stat -c %s MAIL.IN)
planted="$(stat -c '%d %i' MAIL.IN) $start $((size - start)) $(tail -c +$((start + 1)) MAIL.IN |
  head -c 64 | hex) $(head -c $start MAIL.IN | tail -c 32 | hex)"
"${AS[@]}" sh -c "printf '%s\n' '$planted' > KEPSRV.MSG.1 && chmod 0600 KEPSRV.MSG.1" ||
  fail "nobody cannot write the record"
"$KEPSRV" WHOLE.TXT || fail "(1) the run: exit code $?"
cmp -s -n "$size" PLANTED.MAIL MAIL.IN || fail "(1) the pending messages were cut"
LC_ALL=C grep -aq 'Unfinished message' KEPSRV.LOG && fail "(1) a cut logged"
check_log_line "ERROR: KEPSRV.MSG.1 is no record of this server's (owned by another user), left alone."
[ -e KEPSRV.MSG.1 ] || fail "(1) the planted file was removed"
# The same record as the server's own would have cut them: it is the owner that saves them.
cp PLANTED.MAIL MAIL.IN
mkdir OWN && cp KEPSRV.MSG.1 OWN/ && chown root:root OWN/KEPSRV.MSG.1
rm -f KEPSRV.MSG.1
planted_inode="$(stat -c '%d %i' MAIL.IN)"
[ "$planted_inode" = "$(cut -d' ' -f1,2 OWN/KEPSRV.MSG.1)" ] || fail "(1) MAIL.IN was replaced"
mv OWN/KEPSRV.MSG.1 KEPSRV.MSG.1
"$KEPSRV" WHOLE.TXT || fail "(1) the run with the server's own record: exit code $?"
check_log_line "Unfinished message of an earlier run removed from MAIL.IN: $((size - start)) bytes."
echo "ok: (1) a record of nobody's left alone, while the same record of root's cuts"

# (2) a FIFO in the place of a running list's record, and a run beside it.
reset_files
chmod 0666 MAIL.IN
configure MAIL.IN 0
doubled_database 12
message LIST.TXT N0ABC '*' '/EX'
"$KEPSRV" LIST.TXT & list=$!
until [ -e KEPSRV.MSG.$list ]; do kill -0 $list 2>/dev/null || fail "(2) the list ended at once"; done
"${AS[@]}" sh -c "rm -f KEPSRV.MSG.$list && mkfifo -m 0600 KEPSRV.MSG.$list" ||
  fail "(2) nobody cannot put a FIFO in the record's place"
timeout 60 "$KEPSRV" WHOLE.TXT || fail "(2) the run beside the list: exit code $?"
for ((t = 0; t < 1200; t++)); do kill -0 $list 2>/dev/null || break; sleep 0.1; done
kill -0 $list 2>/dev/null && kill -KILL $list && fail "(2) the list run hung"
wait $list || fail "(2) the list run: exit code $?"
check_whole MAIL.IN
[ "$("$WHOLE" MAIL.IN EARLIER.MAIL --sender N0XYZ | LC_ALL=C grep -ac '^SP N0XYZ')" = 1 ] ||
  fail "(2) the run beside the list did not answer"
check_log_line "ERROR: KEPSRV.MSG.$list is no record of this server's (not a regular file), left alone."
[ -p KEPSRV.MSG.$list ] || fail "(2) the FIFO was removed"
echo "ok: (2) a FIFO in a record's place held no run"

# (3) thousands of files of a record's name: a few named in the log, the rest counted.
reset_files
configure MAIL.IN 4567
rm -f KEPSRV.MSG.*
"${AS[@]}" bash -c 'for ((i = 1; i <= 3000; i++)); do : > KEPSRV.MSG.$i; done' ||
  fail "(3) nobody cannot make the files"
message HELP.TXT N0XYZ '=TWIN' '?' '/EX'
"$KEPSRV" HELP.TXT || fail "(3) the run: exit code $?"
check_whole MAIL.IN
check_log
named=$(LC_ALL=C grep -ac "is no record of this server's" KEPSRV.LOG)
[ "$named" = 10 ] || fail "(3) $named files named in the log, not 10"
check_log_line "ERROR: 2990 more files of a record's name left alone, not named here."
echo "ok: (3) 3000 planted files: 10 named in the log, the rest counted"

# (4) a file of nobody's at the record's name of a list run that is then killed mid-list.
rm -f KEPSRV.MSG.*
configure MAIL.IN 999999999
doubled_database 14
for ((try = 0; try < 20; try++)); do
  reset_files
  rm -f KEPSRV.MSG.* GO
  before=$(stat -c %s MAIL.IN)
  # The shell's process id is the run's: it waits for the planted file, then becomes kepsrv.
  sh -c 'while [ ! -e GO ]; do :; done; exec "$0" LIST.TXT' "$KEPSRV" & pid=$!
  "${AS[@]}" sh -c ": > KEPSRV.MSG.$pid" || fail "(4) nobody cannot plant the file"
  touch GO
  while kill -0 $pid 2>/dev/null; do
    [ "$(stat -c %s MAIL.IN)" -gt $((before + 4096)) ] && kill -KILL $pid 2>/dev/null && break
  done
  { wait $pid; } 2>/dev/null
  "$WHOLE" MAIL.IN EARLIER.MAIL > /dev/null 2>&1 || break
done
[ $try -lt 20 ] || fail "(4) no run was killed in the middle of its list in 20 tries"
"$KEPSRV" WHOLE.TXT || fail "(4) the run after the kill: exit code $?"
LC_ALL=C grep -aq 'Unfinished message of an earlier run removed' KEPSRV.LOG ||
  fail "(4) the killed run's unfinished list was not removed"
check_whole MAIL.IN
[ "$(LC_ALL=C tr -cd '\0' < MAIL.IN | wc -c)" = 0 ] || fail "(4) NUL bytes left"
echo "ok: (4) a file planted at a run's record name: its killed list still repaired"
