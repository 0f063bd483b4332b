#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The record a run killed in the middle of its message leaves behind acts only on that run's
# own bytes. (1) MAIL.IN removed after the kill, as FBB removes it once imported, and a new
# one written by another program: the file system gives it the freed inode number, and the
# next run leaves that program's message whole. (2) As a server user who may not write the
# server folder (run as nobody), the record cannot be removed: the next run cuts the
# unfinished message once, empties the record and says so once; later runs act on it no more
# and leave another program's messages whole.
source "$(dirname "$0")/lib.sh"
enter_scratch
doubled_database 14
configure MAIL.IN 999999999
message LIST.TXT N0ABC '*' '/EX'
message WHOLE.TXT N0XYZ '=TWIN' '/EX'
OTHER=$'SP N0DEF < N0GHI\r\nFrom another program\r\nA message of its own, whole.\r\n/EX\r\n'
AS=()

# Starts a run of LIST.TXT and kills it once MAIL.IN has grown by 4 KiB; true when it left
# its record behind and MAIL.IN ends in the NUL bytes of a stretch never written whole (it
# was killed in the middle of its write).
killed_run() {
  local before pid
  before=$(stat -c %s MAIL.IN)
  "${AS[@]}" "$KEPSRV" LIST.TXT &
  pid=$!
  while kill -0 $pid 2>/dev/null; do
    [ "$(stat -c %s MAIL.IN)" -gt $((before + 4096)) ] && kill -KILL $pid 2>/dev/null && break
  done
  { wait $pid; } 2>/dev/null
  compgen -G 'KEPSRV.MSG.*' > /dev/null && [ "$(tail -c 1 MAIL.IN | od -An -tu1 | tr -d ' ')" = 0 ]
}

# The files as they were before the first run, without the records of earlier tries: a run
# killed after its stretch was filled leaves a record too, and a second record would make
# RECORD name two files.
fresh_files() {
  rm -f KEPSRV.MSG.*
  reset_files
}

# A run killed in the middle of its write, up to 20 tries; the record's name in RECORD.
kill_in_the_middle() {
  local try
  for ((try = 0; try < 20; try++)); do
    killed_run && RECORD=$(compgen -G 'KEPSRV.MSG.*') && return 0
    fresh_files
  done
  fail "no run was killed in the middle of its write in 20 tries"
}

cuts() { LC_ALL=C grep -ac 'Unfinished message of an earlier run removed' KEPSRV.LOG; }

# (1) the inode number of the removed import file, given to another program's file.
reused=0
for ((attempt = 0; attempt < 10 && reused == 0; attempt++)); do
  fresh_files
  kill_in_the_middle
  inode=$(stat -c %i MAIL.IN)
  rm MAIL.IN
  for ((i = 0; i < 20; i++)); do printf '%s' "$OTHER"; done > MAIL.IN
  cp MAIL.IN OTHER.MAIL
  [ "$(stat -c %i MAIL.IN)" = "$inode" ] || continue
  reused=1
  "$KEPSRV" WHOLE.TXT || fail "the run after the reuse: exit code $?"
  [ "$(cuts)" = 0 ] || fail "a run cut another program's message in a file under the same inode"
  [ -e "$RECORD" ] && fail "the record of another file was not removed"
  "$WHOLE" MAIL.IN OTHER.MAIL > /dev/null 2>&1 || fail "the other program's messages changed"
done
[ $reused = 1 ] || echo "note: the file system never gave the freed inode number again"

# (2) a server folder that the server may not write.
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null; then
  echo "ok: (1) only; running as another user needs root and setpriv"
  exit 0
fi
AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
"${AS[@]}" true 2>/dev/null || { echo "ok: (1) only; setpriv cannot run as nobody here"; exit 0; }
chmod 0755 "$SCRATCH"
fresh_files
chmod 0666 MAIL.IN KEPSRV.LOG
chmod 0777 .
kill_in_the_middle
chmod 0755 .
"${AS[@]}" "$KEPSRV" WHOLE.TXT || fail "the run after the kill: exit code $?"
[ "$(cuts)" = 1 ] || fail "the unfinished message not cut once"
check_log_line "ERROR: Can't remove $RECORD, emptied so that no later run acts on it."
[ -e "$RECORD" ] && [ ! -s "$RECORD" ] || fail "the record is not there emptied"
for ((i = 0; i < 3; i++)); do
  printf '%s' "$OTHER" >> MAIL.IN
  "${AS[@]}" "$KEPSRV" WHOLE.TXT || fail "later run $i: exit code $?"
done
[ "$(cuts)" = 1 ] || fail "a later run acted on the record again"
[ "$(LC_ALL=C grep -ac "Can't remove $RECORD" KEPSRV.LOG)" = 1 ] ||
  fail "the record's name not logged exactly once"
[ "$(LC_ALL=C grep -ac '^From another program' MAIL.IN)" = 3 ] ||
  fail "another program's message was cut"
check_whole MAIL.IN
echo "ok: a freed inode number's new file and an unwritable folder's record both left alone"
