#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every end-to-end case of the real kepsrv binary and compares the files it leaves.
#
#   run_cases.sh KEPSRV CASES_DIR [--update] [CASE...]
#
# A case is a folder of cases/:
#   given/      files laid out in a fresh scratch folder, over those of common/
#   remove      names of common/ files to leave out, one a line
#   setup.sh    run in the scratch folder before kepsrv (for directories, special files ...)
#   (fbb.conf)  the BBS's configuration kepsrv reads (FBBCONF names it), given or made by setup.sh
#   args        kepsrv's parameters, one a line (default: MESSAGE.TXT; an empty file: none)
#   expected/   files expected after the run, byte for byte; KEPSRV.LOG with its stamps
#               masked as 'DD Mmm YYYY @ HH:MM' and the scratch folder's path as SCRATCH; STDOUT is the program's standard output and
#               EXIT its exit code (0 when missing)
#   absent      names of files that must not exist after the run
# --update writes what the run produced into expected/ (for review before committing).
set -u
BIN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
DIR=$(cd "$2" && pwd)
shift 2
UPDATE=0
if [ "${1:-}" = --update ]; then UPDATE=1; shift; fi
CASES=("$@")
[ ${#CASES[@]} -eq 0 ] && CASES=($(ls "$DIR/cases"))

# mask_log LOG FOLDER
mask_log() {
  local folder
  folder=$(cd "$2" && pwd -P)
  LC_ALL=C sed -E -e 's/^[ 0-9][0-9] [A-Z][a-z][a-z] [0-9]{4} @ [ 0-9][0-9]:[0-9][0-9]: /DD Mmm YYYY @ HH:MM: /' \
    -e "s|$folder|SCRATCH|g" "$1"
}

run_case() {
  local case=$1 src=$DIR/cases/$1 tmp
  tmp=$(mktemp -d)
  cp -r "$DIR/common/." "$tmp/"
  if [ -f "$src/remove" ]; then
    while IFS= read -r name; do [ -n "$name" ] && rm -rf "$tmp/$name"; done < "$src/remove"
  fi
  [ -d "$src/given" ] && cp -r "$src/given/." "$tmp/"
  [ -f "$src/setup.sh" ] && (cd "$tmp" && bash "$src/setup.sh")
  local args=(MESSAGE.TXT)
  if [ -f "$src/args" ]; then mapfile -t args < "$src/args"; fi
  # The BBS's configuration is the case's own fbb.conf, when it gives one; the machine's is
  # never read.
  (cd "$tmp" && FBBCONF=$tmp/fbb.conf timeout 60 "$BIN" "${args[@]}" > "$tmp/.stdout" \
    2> "$tmp/.stderr" < /dev/null)
  local rc=$? failed=0
  if [ $UPDATE = 1 ]; then
    mkdir -p "$src/expected"
    for f in "$src/expected/"*; do
      [ -e "$f" ] || continue
      local name; name=$(basename "$f")
      case $name in
        STDOUT) cp "$tmp/.stdout" "$f" ;;
        EXIT) echo $rc > "$f" ;;
        KEPSRV.LOG) mask_log "$tmp/KEPSRV.LOG" "$tmp" > "$f" ;;
        *) cp "$tmp/$name" "$f" ;;
      esac
    done
    echo "updated $case"
    rm -rf "$tmp"
    return 0
  fi
  local want_rc=0
  [ -f "$src/expected/EXIT" ] && want_rc=$(cat "$src/expected/EXIT")
  if [ "$rc" != "$want_rc" ]; then echo "$case: exit code $rc, expected $want_rc"; failed=1; fi
  if [ -s "$tmp/.stderr" ]; then echo "$case: stderr:"; cat "$tmp/.stderr"; failed=1; fi
  for f in "$src/expected/"*; do
    [ -e "$f" ] || continue
    local name actual; name=$(basename "$f")
    case $name in
      EXIT) continue ;;
      STDOUT) actual=$tmp/.stdout ;;
      *) actual=$tmp/$name ;;
    esac
    if [ ! -f "$actual" ]; then echo "$case: $name was not written"; failed=1; continue; fi
    if [ "$name" = KEPSRV.LOG ]; then
      mask_log "$actual" "$tmp" > "$tmp/.masked"; actual=$tmp/.masked
    fi
    if ! cmp -s "$f" "$actual"; then
      echo "$case: $name differs (expected, then actual):"
      diff <(cat -A "$f") <(cat -A "$actual") | head -20
      failed=1
    fi
  done
  if [ -f "$src/absent" ]; then
    while IFS= read -r name; do
      [ -n "$name" ] && [ -e "$tmp/$name" ] && { echo "$case: $name exists"; failed=1; }
    done < "$src/absent"
  fi
  rm -rf "$tmp"
  return $failed
}

status=0
for case in "${CASES[@]}"; do
  if run_case "$case"; then echo "ok   $case"; else echo "FAIL $case"; status=1; fi
done
exit $status
