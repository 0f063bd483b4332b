#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks that every C++ source of the project is as clang-format (.clang-format) writes it.
#
#   tools/check-format.sh            lists each file that differs, exit 1 if any
#   tools/check-format.sh --fix      formats them in place
cd "$(dirname "$0")/.." || exit 1
format=$(command -v clang-format) || { echo "clang-format not found" >&2; exit 1; }
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = --fix ]; then
  echo "$files" | xargs "$format" -i
  exit $?
fi
status=0
for file in $files; do
  if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (tools/check-format.sh --fix)"
    status=1
  fi
done
exit $status
