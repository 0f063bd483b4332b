#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Every C++, CMake and shell source, the Makefile and the Python and awk scripts carry the
# licence tag in their first two lines (the second after a #! line). The sample files that
# users receive (examples/) and the test and fuzz fixtures are data, and carry none.
#
#   tools/check-spdx.sh      (run from the source root)
tag="SPDX-License-Identifier: GPL-2.0-or-later"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . -path './build*' -prune -o -type f -print | sed 's|^\./||')
fi
missing=$(printf '%s\n' "$files" |
  grep -E '(\.(cpp|h|cmake|sh|py|awk)|(^|/)CMakeLists\.txt|^Makefile|^\.ci/run)$' |
  grep -v -E '^(examples|fuzz/corpus|tests/e2e/cases)/|^tests/.*/data/' |
  while read -r file; do
    [ -f "$file" ] && ! head -n 2 "$file" | grep -qF "$tag" && echo "$file"
  done)
[ -z "$missing" ] && exit 0
echo "no '$tag' in the first two lines of:"
echo "$missing"
exit 1
