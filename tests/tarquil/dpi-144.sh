#!/bin/bash
# Runs a test program in its own Wine prefix whose screen reports 144
# pixels per inch. The prefix stays in the test's build folder for the next
# run; its wineserver is ended afterwards, since the setting is read at start.
# Arguments: the Wine runner, the test program, its arguments.
set -u
runner=$1; shift
tests=$1
export WINEPREFIX="$(cd "$(dirname "$tests")" && pwd)/wineprefix-dpi144"
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=wineserver
"$runner" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$server" -k 2>/dev/null
"$server" -w 2>/dev/null
TARQUIL_EXPECT_DPI=144 "$runner" "$@"
status=$?
"$server" -k 2>/dev/null
exit $status
