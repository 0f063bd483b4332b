#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one orbit check against python3-sgp4, the reference model (test-only):
#
#   tests/orbit/run_reference.sh SCRIPT ARGS...
#
# The check installs nothing: make test's prerequisites step installs python3-sgp4
# (tools/ensure-prereqs.sh python3-sgp4). Without it the check prints "SKIP: reason" and passes.
python=/usr/bin/python3
[ -x "$python" ] || { echo "SKIP: $python is missing"; exit 0; }
if ! "$python" -c 'import sgp4' 2>/dev/null; then
  echo "SKIP: $python cannot import python3-sgp4 (make test installs it as root;" \
    "or: apt-get install python3-sgp4)"
  exit 0
fi
exec "$python" "$@"
