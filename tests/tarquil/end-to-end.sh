#!/bin/bash
# Runs the end-to-end tests with a display and a sound server (the caller's,
# or our own) and a recording of the null sink that the tests read.
# Arguments: the Wine runner, the test program, tarquil.exe.
#
# The Wine prefix is the test program's own, and its wineserver ends with
# the run: Wine's desktop process stays on the display it was started with,
# and one left on an earlier run's display makes cursor clipping (full
# screen) fail with an X error that ends the program.
set -u
runner=$1; tests=$2; program=$3
source "$(dirname "$0")/../../scripts/services.sh"
export WINEPREFIX="$(realpath -m "$(dirname "$tests")")/wineprefix-$(basename "$tests" .exe)"
stop() {
  /usr/lib/wine/wineserver -k 2>/dev/null || wineserver -k 2>/dev/null
  services_stop
}
services_start
trap stop EXIT
parec -d nullsink.monitor --format=s16le --rate=48000 --channels=2 --raw >"$services_dir/sound.raw" 2>/dev/null &
services_pids+=($!)
# The console of the tests and of the programs they start (Wine writes its
# own lines there), kept for the tests to read.
console="$services_dir/console.txt"
: >"$console"
TARQUIL_CAPTURE="$services_dir/sound.raw" TARQUIL_EXE="$program" TARQUIL_SCRATCH="$services_dir" \
  TARQUIL_CONSOLE="$console" "$runner" "$tests" 2> >(tee -a "$console" >&2)
