# SPDX-License-Identifier: GPL-2.0-or-later
# Body lines of generated messages, for the hostile-message tests and bench/hostile.sh.

# Lines $1 times, each from the cycle of the remaining arguments, ended by CR LF.
lines() {
  local count=$1
  shift
  LC_ALL=C awk -v n="$count" 'BEGIN {
    for (i = 0; i < n; i++) printf "%s\r\n", ARGV[1 + i % (ARGC - 1)]
    exit
  }' "$@"
}
