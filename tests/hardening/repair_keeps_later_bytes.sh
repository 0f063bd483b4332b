#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A run killed (SIGKILL) in the middle of writing its satellite list, then another program
# that takes no lock appends a whole message of 75 bytes to N0VIC: the next run removes
# exactly the bytes of the killed run's unfinished message and keeps N0VIC's message whole,
# moved to where the unfinished one began. On the machine's disk (the scratch folder's own
# filesystem, ext4 here) and on a tmpfs (mounted when the test runs as root, else /dev/shm).
source "$(dirname "$0")/lib.sh"
enter_scratch
VIC=$'SP N0VIC < N0DEF\r\nFrom another program\r\nA whole message for N0VIC...\r\n/EX\r\n'
[ ${#VIC} = 75 ] || fail "the other program's message is not 75 bytes"

# MAIL.IN ends in a NUL byte: the stretch of a message never written whole.
ends_unwritten() { [ "$(tail -c 1 MAIL.IN | od -An -tu1 | tr -d ' ')" = 0 ]; }

# In the folder $1: runs of a '*' message killed until one dies in the middle of its list,
# then N0VIC's message appended, then a whole run.
repair_case() {
  local folder=$1 try pid kept length
  cp "$SCRATCH"/{KEPSRV.HLP,EARLIER.MAIL,EARLIER.LOG} "$folder"/
  cd "$folder" || fail "no folder $folder"
  doubled_database 14
  configure MAIL.IN 999999999
  message LIST.TXT N0ABC '*' '/EX'
  message WHOLE.TXT N0XYZ '=TWIN' '/EX'
  for ((try = 0; try < 20; try++)); do
    reset_files
    run_killed_mid_write LIST.TXT
    pid=$KILLED_PID
    ends_unwritten && [ -e KEPSRV.MSG.$pid ] && break
  done
  [ $try -lt 20 ] || fail "$folder: no run was killed in the middle of its list in 20 tries"
  kept=$(cut -d' ' -f3 KEPSRV.MSG.$pid)
  length=$(cut -d' ' -f4 KEPSRV.MSG.$pid)
  head -c "$kept" MAIL.IN > KEPT.MAIL
  printf '%s' "$VIC" >> MAIL.IN
  "$KEPSRV" WHOLE.TXT || fail "$folder: the run after the kill: exit code $?"
  check_log_line "Unfinished message of an earlier run removed from MAIL.IN: $length bytes."
  cmp -s -n "$kept" KEPT.MAIL MAIL.IN || fail "$folder: the bytes before the unfinished message"
  printf '%s' "$VIC" > VIC.MAIL
  cmp -s -i "$kept:0" -n 75 MAIL.IN VIC.MAIL ||
    fail "$folder: N0VIC's message is not whole where the unfinished message began"
  tail -c +$((kept + 76)) MAIL.IN > AFTER.MAIL
  : > EMPTY
  [ "$("$WHOLE" AFTER.MAIL EMPTY --sender N0XYZ 2>/dev/null | LC_ALL=C grep -ac '^SP N0XYZ')" = 1 ] ||
    fail "$folder: the whole run's reply is not all that follows N0VIC's message"
  [ "$(LC_ALL=C tr -cd '\0' < MAIL.IN | wc -c)" = 0 ] || fail "$folder: NUL bytes left"
  ls KEPSRV.MSG.* > /dev/null 2>&1 && fail "$folder: a record left behind"
  echo "$(findmnt -n -o FSTYPE -T .): N0VIC's message kept whole at byte $kept"
  cd "$SCRATCH" || fail "no scratch folder"
}

mkdir disk
repair_case "$SCRATCH/disk"
mkdir memory
if [ "$(id -u)" = 0 ] && mount -t tmpfs -o size=256m kepsrv-repair memory 2>/dev/null; then
  MOUNTED=$SCRATCH/memory
  repair_case "$SCRATCH/memory"
elif [ "$(findmnt -n -o FSTYPE -T /dev/shm)" = tmpfs ]; then
  SHM=$(mktemp -d /dev/shm/kepsrv-repair.XXXXXX)
  trap 'rm -rf "$SHM"; leave_scratch' EXIT
  repair_case "$SHM"
else
  echo "note: no tmpfs to try"
fi
echo "ok: the killed run's bytes removed and the later ones kept"
