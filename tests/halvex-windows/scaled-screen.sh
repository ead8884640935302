#!/bin/bash
# Runs a test program in a Wine prefix of its own whose screen has the given
# dots per inch. Wine reads LogPixels when its server starts, so the server
# is restarted after the setting is written, and ended when the run is over.
# usage: scaled-screen.sh WINE-RUN PREFIX DPI PROGRAM [ARGUMENTS...]
set -e
wine_run=$1 prefix=$2 dpi=$3
shift 3
export WINEPREFIX=$prefix
server=/usr/lib/wine/wineserver
[ -x "$server" ] || server=wineserver
stop_server() {
  "$server" -k 2>/dev/null || true
  "$server" -w 2>/dev/null || true
}
trap stop_server EXIT
"$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
stop_server
TARQUIL_EXPECT_DPI=$dpi "$wine_run" "$@"
