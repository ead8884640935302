#!/bin/bash
# Runs direct3d9-frames.exe under Wine on a private display for N seconds and
# prints its resident memory every ten seconds and where it grew by mapping.
# Arguments: direct3d9-frames.exe, seconds, then the letters of the calls to
# leave out (see direct3d9-frames.cpp). Run it from the worktree.
set -u
program=$(realpath "$1"); seconds=$2; without=${3:-}
cd "$(dirname "$0")/../.."
source scripts/services.sh
source bench/wine-process.sh
export WINEPREFIX="$(dirname "$program")/wineprefix-frames"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/direct3d9-frames.XXXXXX")
stop() {
  WINEPREFIX="$WINEPREFIX" /usr/lib/wine/wineserver -k 2>/dev/null
  services_stop
  rm -rf "$scratch"
}
trap stop EXIT
services_start
cmake/wine-run "$program" "$((seconds + 5))" "$without" >"$scratch/out" 2>&1 &
pid=$(wine_process "$program") || { echo "direct3d9-frames.exe did not start" >&2; exit 1; }
sleep 3
cp /proc/$pid/smaps "$scratch/smaps-start"
resident=()
for ((left = seconds; left > 0; left -= 10)); do
  sleep $((left < 10 ? left : 10))
  resident+=("$(awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status)")
done
cp /proc/$pid/smaps "$scratch/smaps-end"
echo "resident every 10 s (MiB): ${resident[*]}"
python3 bench/smaps-growth.py "$scratch/smaps-start" "$scratch/smaps-end"
wait
cat "$scratch/out"
