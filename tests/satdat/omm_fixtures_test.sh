#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The checked-in OMM fixtures are what python3-sgp4 makes of the real two-line sets today:
# the script makes them again in a scratch folder, and every byte must agree.
#
#   omm_fixtures_test.sh MAKE_OMM_FIXTURES FIXTURE_DIR EXAMPLES_DIR
#
# Prints "SKIP: reason" and passes when /usr/bin/python3 cannot import python3-sgp4.
set -u
[ $# -eq 3 ] || { echo "usage: $0 MAKE_OMM_FIXTURES FIXTURE_DIR EXAMPLES_DIR" >&2; exit 2; }
if ! /usr/bin/python3 -c 'import sgp4' 2>/dev/null; then
  echo "SKIP: /usr/bin/python3 cannot import python3-sgp4 (make test installs it)"
  exit 0
fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kepsrv-omm.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/omm" "$scratch/examples" || exit 1
/usr/bin/python3 "$1" "$scratch/omm" "$scratch/examples" || exit 1
diff -r "$2" "$scratch/omm" && cmp "$3/AMATEUR.XML" "$scratch/examples/AMATEUR.XML" &&
  echo "the fixtures are python3-sgp4's own output"
