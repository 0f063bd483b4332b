#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs one orbit check against python3-sgp4, the reference model (test-only):
#
#   tests/orbit/run_reference.sh SCRIPT ARGS...
#
# As root the package is installed with apt-get when Debian's python3 cannot import it;
# otherwise, or when that fails, the check prints "SKIP: reason" and passes.
python=/usr/bin/python3
[ -x "$python" ] || { echo "SKIP: $python is missing"; exit 0; }
if ! "$python" -c 'import sgp4' 2>/dev/null && [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -qq python3-sgp4 >/dev/null 2>&1 ||
    { apt-get update -qq >/dev/null 2>&1 && apt-get install -y -qq python3-sgp4 >/dev/null 2>&1; }
fi
if ! "$python" -c 'import sgp4' 2>/dev/null; then
  echo "SKIP: $python cannot import python3-sgp4 (as root: apt-get install python3-sgp4)"
  exit 0
fi
exec "$python" "$@"
