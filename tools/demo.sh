#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The demo: builds SATEL.DAT from the example keps with satdat in a scratch folder, lets
# kepsrv answer the sample message there, and shows the import file and the run log.
#
#   tools/demo.sh BUILD/kepsrv      (satdat is taken from the same folder)
#
# The scratch folder is removed afterwards, unless KEEP=1 is set.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 KEPSRV_BINARY" >&2; exit 2; }
bin=$(cd "$(dirname "$1")" && pwd)
kepsrv=$bin/$(basename "$1")
satdat=$bin/satdat
examples=$(cd "$(dirname "$0")/../examples" && pwd)
for program in "$kepsrv" "$satdat"; do
  [ -x "$program" ] || { echo "$0: no program at $program (run make build)" >&2; exit 1; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-demo.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
  echo "(the files stay in $scratch)"
else
  trap 'rm -rf "$scratch"' EXIT
fi
cp "$examples/KEPS.TXT" "$examples/KEPSRV.CFG" "$examples/KEPSRV.HLP" \
   "$examples/MESSAGE.TXT" "$scratch/"
cd "$scratch"

# The files are CR LF text in code page 437 (the degree sign is byte 248); shown as the
# terminal's text where iconv can convert them.
show() {
  echo "==== $1"
  if command -v iconv >/dev/null 2>&1; then
    tr -d '\r' < "$1" | iconv -f CP437 -t UTF-8 2>/dev/null || tr -d '\r' < "$1"
  else
    tr -d '\r' < "$1"
  fi
}

echo "\$ satdat import -o SATEL.DAT KEPS.TXT"
"$satdat" import -o SATEL.DAT KEPS.TXT
echo "\$ satdat dump SATEL.DAT | head -6"
"$satdat" dump SATEL.DAT | head -6
echo "\$ kepsrv MESSAGE.TXT"
"$kepsrv" MESSAGE.TXT
show MESSAGE.TXT
show MAIL.IN
show KEPSRV.LOG
