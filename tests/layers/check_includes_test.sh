#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The include check on a small tree that breaks each of its rules once: every breach named.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
expected='bbs/v.cpp:2: bbs/ includes only layers below it, not server/
formats/report.h:4: formats/ includes only layers below it, not bbs/
formats/report.h:5: formats/ builds text and includes no platform/
orbit/track.h:4: orbit/ includes only layers below it, not formats/
orbit/track.h:5: orbit/ computes and includes no platform/
satdat/x.cpp:3: satdat/ includes no server/
satdb/y.cpp:3: only platform/ includes <unistd.h>
satdb/y.cpp:4: only platform/ includes <sys/stat.h>
server/w.cpp:2: server/ includes no bench/
tools/stray.cpp:1: tools/ holds scripts only'
got=$("$HERE/check_includes.sh" "$HERE/data")
rc=$?
[ "$rc" -eq 1 ] || { echo "exit code $rc, not 1"; exit 1; }
[ "$got" = "$expected" ] || { diff <(echo "$expected") <(echo "$got"); exit 1; }
echo "ok: every breach named"
