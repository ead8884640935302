#!/bin/bash
# Runs a test program in its own Wine prefix whose screen reports 144
# pixels per inch. The prefix stays in the test's build folder for the next
# run; its wineserver is ended afterwards, since the setting is read at start.
# Arguments: the Wine runner, the test program, its arguments.
set -u
runner=$1; shift
source "$(dirname "$0")/../support/own-prefix.sh"
own_prefix dpi144 "$1"
"$runner" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
"$server" -k 2>/dev/null
"$server" -w 2>/dev/null
TARQUIL_EXPECT_DPI=144 "$runner" "$@"
status=$?
"$server" -k 2>/dev/null
exit $status
