#!/bin/bash
# Runs the end-to-end tests with a display and a sound server (the caller's,
# or our own) and a recording of the null sink that the tests read.
# Arguments: the Wine runner, the test program, tarquil.exe.
set -u
runner=$1; tests=$2; program=$3
source "$(dirname "$0")/../../scripts/services.sh"
services_start
trap services_stop EXIT
parec -d nullsink.monitor --format=s16le --rate=48000 --channels=2 --raw >"$services_dir/sound.raw" 2>/dev/null &
services_pids+=($!)
TARQUIL_CAPTURE="$services_dir/sound.raw" TARQUIL_EXE="$program" TARQUIL_SCRATCH="$services_dir" "$runner" "$tests"
