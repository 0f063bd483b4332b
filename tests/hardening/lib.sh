# SPDX-License-Identifier: GPL-2.0-or-later
# Shared by the hardening scripts: a scratch folder laid out as for the end-to-end cases,
# a larger database, and checks of the import file and the run log.
#
# Every script is run as  SCRIPT KEPSRV WHOLE_MESSAGES  (the two binaries) and exits 0 when
# it passes, 77 when it cannot run here (ctest shows it as skipped), anything else on failure.
set -u
KEPSRV=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
WHOLE=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
COMMON=$HERE/../e2e/common
EARLIER_MAIL=$'SP X < Y\r\nearlier message\r\n/EX\r\n#\r\n'
EARLIER_LOG=$'\r\n 1 Jan 2020 @  0:00: Message from EARLIER\r\n'

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A fresh folder with the common files, MAIL.IN and KEPSRV.LOG holding earlier text (also
# kept as EARLIER.MAIL and EARLIER.LOG), made the current directory; removed on exit.
enter_scratch() {
  SCRATCH=$(mktemp -d)
  trap 'leave_scratch' EXIT
  cp "$COMMON"/* "$SCRATCH"/
  cd "$SCRATCH" || fail "no scratch folder"
  printf '%s' "$EARLIER_MAIL" > MAIL.IN
  printf '%s' "$EARLIER_LOG" > KEPSRV.LOG
  cp MAIL.IN EARLIER.MAIL
  cp KEPSRV.LOG EARLIER.LOG
}

leave_scratch() {
  cd / && [ -n "${MOUNTED:-}" ] && umount "$MOUNTED"
  rm -rf "$SCRATCH"
}

# SATEL.DAT repeated: 6 records times $1.
big_database() {
  local i
  for ((i = 0; i < $1; i++)); do cat "$COMMON/SATEL.DAT"; done > SATEL.DAT
}

# SATEL.DAT doubled $1 times: 6 records times 2 to the power $1.
doubled_database() {
  local i
  cp "$COMMON/SATEL.DAT" SATEL.DAT
  for ((i = 0; i < $1; i++)); do
    cat SATEL.DAT SATEL.DAT > SATEL.TWO && mv SATEL.TWO SATEL.DAT
  done
}

# The import file and the run log as they were before the runs.
reset_files() {
  cp EARLIER.MAIL MAIL.IN
  cp EARLIER.LOG KEPSRV.LOG
}

# KEPSRV.CFG naming the import file $1 with maxReplySize $2.
configure() {
  printf '; hardening\r\nSATEL.DAT\r\n%s\r\nKEPSRV.HLP\r\nKEPSRV\r\n%s\r\n' "$1" "$2" > KEPSRV.CFG
}

# The message file $1 from sender $2 with the body lines that follow, each ended by CR LF.
message() {
  local file=$1 sender=$2 line
  shift 2
  printf 'SP KEPSRV < %s\r\nHardening\r\n' "$sender" > "$file"
  for line in "$@"; do printf '%s\r\n' "$line" >> "$file"; done
}

# The import file $1 holds the earlier text and then only whole messages.
check_whole() {
  "$WHOLE" "$1" EARLIER.MAIL || fail "$1 does not hold only whole messages"
}

# The run log begins with its earlier text, and every line is empty or stamped.
check_log() {
  cmp -s -n "$(stat -c %s EARLIER.LOG)" EARLIER.LOG KEPSRV.LOG || fail "earlier log changed"
  LC_ALL=C grep -av -E $'^(\r|[ 0-9][0-9] [A-Z][a-z]{2} [0-9]{4} @ [ 0-9][0-9]:[0-9]{2}: .*\r)$' \
    KEPSRV.LOG | head -3 | grep -q . && fail "a log line neither empty nor stamped"
  return 0
}

# The run log $1 with its date stamps masked, as the end-to-end cases compare it.
masked_log() {
  LC_ALL=C sed -E \
    's/^[ 0-9][0-9] [A-Z][a-z][a-z] [0-9]{4} @ [ 0-9][0-9]:[0-9][0-9]: /DD Mmm YYYY @ HH:MM: /' "$1"
}

# The run log has a line whose text (after the stamp) is exactly $1.
check_log_line() {
  LC_ALL=C grep -aqF ": $1"$'\r' KEPSRV.LOG || fail "no log line '$1'"
}

# Runs kepsrv on the message file $1 and kills it (SIGKILL) once MAIL.IN has grown by more
# than 4096 bytes, or lets it end; KILLED_PID is the process id it had.
run_killed_mid_write() {
  local before
  before=$(stat -c %s MAIL.IN)
  "$KEPSRV" "$1" &
  KILLED_PID=$!
  while kill -0 $KILLED_PID 2>/dev/null; do
    [ "$(stat -c %s MAIL.IN)" -gt $((before + 4096)) ] && kill -KILL $KILLED_PID 2>/dev/null &&
      break
  done
  { wait $KILLED_PID; } 2>/dev/null
}
