#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs every example of README.md, kepsrv(1) and satdat(1) that is marked as one to try in a
# scratch folder, as written, with the built kepsrv and satdat first on PATH.
#
#   tools/check-doc-examples.sh BUILD_DIR      (run from the source root)
#
# A marked example is the indented block after a line "<!-- scratch example -->" in
# README.md, and the lines between .nf and .fi after a line '.\" scratch example' in a
# manual page. Each runs with sh -e in a fresh folder holding a copy of examples/ (the
# files installed in /usr/share/doc/kepsrv/examples), so every command must succeed.
# A document without a marked example fails the check: its markers have been lost.
set -u
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BIN=$(cd "$1" && pwd) || exit 1
ROOT=$(pwd)
for program in kepsrv satdat; do
  [ -x "$BIN/$program" ] || { echo "no $program in $BIN" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-doc-examples.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# The marked blocks of a document, each followed by a line "@@".
markdown_blocks() {
  awk '/^<!-- scratch example -->$/ { marked = 1; inside = 0; next }
       marked && /^    / { inside = 1; print substr($0, 5); next }
       marked && inside && !/^$/ { print "@@"; marked = 0 }
       END { if (marked && inside) print "@@" }' "$1"
}
roff_blocks() {
  awk '/^\.\\" scratch example$/ { marked = 1; next }
       marked && /^\.nf$/ { inside = 1; next }
       inside && /^\.fi$/ { print "@@"; inside = 0; marked = 0; next }
       inside { gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); gsub(/\\e/, "\\"); print }' "$1"
}

failures=0
check() {
  local doc=$1 extract=$2 count=0 block="" line
  while IFS= read -r line; do
    if [ "$line" != "@@" ]; then
      block+="$line"$'\n'
      continue
    fi
    count=$((count + 1))
    local dir=$scratch/$(basename "$doc")-$count
    mkdir -p "$dir" && cp -R "$ROOT"/examples/. "$dir/"
    if ! output=$(cd "$dir" && PATH=$BIN:$PATH sh -e -c "$block" 2>&1); then
      echo "FAIL: $doc, example $count:"
      printf '%s' "$block" | sed 's/^/    /'
      echo "  gave:"
      printf '%s\n' "$output" | tail -n 20 | sed 's/^/    /'
      failures=$((failures + 1))
    fi
    block=""
  done < <("$extract" "$doc")
  [ $count -gt 0 ] || { echo "FAIL: $doc has no marked example"; failures=$((failures + 1)); }
  echo "$doc: $count examples"
}

check README.md markdown_blocks
check man/kepsrv.1 roff_blocks
check man/satdat.1 roff_blocks
[ $failures -eq 0 ]
