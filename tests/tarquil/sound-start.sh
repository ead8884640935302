#!/bin/bash
# tarquil.exe with the default settings on a game that sounds one steady
# tone: the sound at the null sink starts whole, with no silence of 10 ms
# or more in its first two seconds. The start itself is waited for: the first
# sound may come many seconds after the launch on a busy machine (Wine's
# start, then the program's); the two seconds are judged from there.
# Argument: tarquil.exe.
set -u
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarquil-sound-start.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$here/../../bench/tone-rom.py" "$scratch/tone.sfc"
export WINEPREFIX="$(dirname "$program")/wineprefix-sound-start"
PACE_SOUND_WAIT=60 PACE_SETTLE=0 "$here/../../bench/program-pace.sh" "$program" "$scratch/tone.sfc" 4 \
  >"$scratch/report" 2>&1
status=$?
grep -E "^first sound|^sound for|^gaps at|no sound|ended before" "$scratch/report"
[ $status -eq 0 ] || { echo "the pace run failed:"; cat "$scratch/report"; exit 1; }
python3 - "$scratch/report" <<'PY'
import re, sys
report = open(sys.argv[1]).read()
sound = re.search(r"^sound for ([0-9.]+) s", report, re.M)
if not sound or float(sound.group(1)) < 2:
    sys.exit("no two seconds of sound reached the sink")
starts = re.search(r"^gaps at \(s\): (.*)$", report, re.M)
early = [t for t in (starts.group(1).split() if starts else []) if float(t) < 2]
if early:
    sys.exit("silence of 10 ms or more as the sound starts, at (s): " + " ".join(early))
PY
