#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks every #include of the program's folders and of satdat/ against the layers.
#
#   tests/layers/check_includes.sh [ROOT]     (default: this checkout)
#
# The layers, bottom to top: platform/ common/ satdb/ orbit/ formats/ bbs/ server/. A file
# includes its own folder and the layers below it only; orbit/ and formats/ include no
# platform/ either. satdat/, the companion program, includes any layer but server/, and no
# layer includes satdat/. Only platform/ includes the system's own interfaces (<unistd.h>,
# <sys/...>, errno, signals, terminals). tools/ holds scripts only: a source file there is a
# breach. tests/, bench/ and fuzz/ may include anything and are not read. Each breach is
# printed as FILE:LINE: what; the exit code is 1 when there is one, else 0.
set -u
ROOT=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$ROOT" || exit 2

rank() {
  case $1 in
    platform) echo 0 ;; common) echo 1 ;; satdb) echo 2 ;; orbit) echo 3 ;; formats) echo 4 ;;
    bbs) echo 5 ;; server) echo 6 ;; *) echo -1 ;;
  esac
}

# "" when folder `from` may include folder `to`, else why not.
breach() {
  local from=$1 to=$2
  if [ "$from" = satdat ]; then
    [ "$to" = satdat ] && return
    [ "$to" = server ] && { echo "satdat/ includes no server/"; return; }
    [ "$(rank "$to")" -ge 0 ] || echo "satdat/ includes no $to/"
    return
  fi
  [ "$from" = "$to" ] && return
  local r=$(rank "$from") s=$(rank "$to")
  if [ "$s" -lt 0 ]; then echo "$from/ includes no $to/"
  elif [ "$s" -ge "$r" ]; then echo "$from/ includes only layers below it, not $to/"
  elif [ "$s" -eq 0 ] && [ "$r" -eq 3 ]; then echo "$from/ computes and includes no platform/"
  elif [ "$s" -eq 0 ] && [ "$r" -eq 4 ]; then echo "$from/ builds text and includes no platform/"
  fi
}

SYSTEM='unistd\.h|fcntl\.h|sys/.*|termios\.h|dirent\.h|strings\.h|pty\.h|poll\.h|errno\.h|cerrno|signal\.h|csignal'
failed=0
while IFS= read -r file; do
  from=${file%%/*}
  while IFS=: read -r line text; do
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]]; then
      why=$(breach "$from" "${BASH_REMATCH[1]}")
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<($SYSTEM)\> ]] &&
         [ "$from" != platform ]; then
      why="only platform/ includes <${BASH_REMATCH[1]}>"
    else
      why=
    fi
    [ -n "$why" ] && { echo "$file:$line: $why"; failed=1; }
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find platform common satdb formats orbit bbs server satdat -type f \
           \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
while IFS= read -r file; do
  echo "$file:1: tools/ holds scripts only"
  failed=1
done < <(find tools -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $failed
