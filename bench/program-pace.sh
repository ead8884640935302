#!/bin/bash
# The real program as a user runs it: tarquil.exe under Wine on a private
# display and null sink, one game for a while, then reports the processor
# time of the program's own threads (user + system, in cores; Wine's
# service processes apart), its resident memory every ten seconds, and the silent
# gaps of 10 ms or more in the sink's recording while the game sounds, and
# with PACE_MAPPINGS=1 where the resident memory grew, by mapping.
# Arguments: tarquil.exe, the game, seconds, then settings lines for the
# settings file, e.g. "Video/Driver=GDI" "Audio/Driver=XAudio 2.1".
# PACE_SOUND_WAIT: at most this many seconds for the first sound (60; 0:
# no wait); PACE_SETTLE: seconds from the first sound to the measuring (3).
# Run it from the worktree: scripts/services.sh is sourced from there.
set -u
program=$(realpath "$1"); game=$(realpath "$2"); seconds=$3; shift 3
cd "$(dirname "$0")/.."
source scripts/services.sh
source bench/wine-process.sh
export WINEPREFIX="${WINEPREFIX:-$(dirname "$program")/wineprefix-pace}"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarquil-pace.XXXXXX")
wineserver=/usr/lib/wine/wineserver
stop() {
  WINEPREFIX="$WINEPREFIX" "$wineserver" -k 2>/dev/null
  services_stop
  rm -rf "$scratch"
}
trap stop EXIT
services_start

# The settings file: the program keeps running without the focus.
python3 - "Input/Defocus=Continue" "$@" >"$scratch/settings.qel" <<'PY'
import sys
groups = {}
for line in sys.argv[1:]:
    key, value = line.split("=", 1)
    group, name = key.split("/", 1)
    groups.setdefault(group, []).append((name, value))
for group, lines in groups.items():
    print(group)
    for name, value in lines: print("  %s: %s" % (name, value))
PY

parec -d nullsink.monitor --format=s16le --rate=48000 --channels=2 --raw >"$scratch/sound.raw" 2>/dev/null &
services_pids+=($!)
winpath() { printf "Z:%s" "${1//\//\\}"; }
launched=$(date +%s.%N)
cmake/wine-run "$program" "--settings=$(winpath "$scratch/settings.qel")" "$(winpath "$game")" >/dev/null 2>&1 &
# The Windows process that runs tarquil.exe, ours, not another run's.
pid=$(wine_process "$program") || { echo "tarquil.exe did not start" >&2; exit 1; }
# Start-up, the game loaded: Wine's start and the program's own take from
# a few seconds to many on a busy machine, so the measuring waits for the
# first sound at the sink (at most PACE_SOUND_WAIT seconds, 60; 0 for a
# game or setting with no sound), then PACE_SETTLE seconds more (3).
if [ "${PACE_SOUND_WAIT:-60}" != 0 ]; then
  python3 - "$scratch/sound.raw" "$pid" "${PACE_SOUND_WAIT:-60}" "$launched" <<'PY' || exit 1
import os, sys, time
path, pid, limit, launched = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
offset, end = 0, time.time() + limit
while True:
    with open(path, "rb") as f:
        f.seek(offset)
        chunk = f.read()
    if any(chunk):
        print("first sound %.1f s after the launch" % (time.time() - launched))
        break
    offset += len(chunk)
    if not os.path.exists("/proc/" + pid):
        sys.exit("tarquil.exe ended before any sound reached the sink")
    if time.time() > end:
        sys.exit("no sound reached the sink within %.0f s of the process's start" % limit)
    time.sleep(0.05)
PY
fi
sleep "${PACE_SETTLE:-3}"
ticks() { cat /proc/$pid/task/*/stat 2>/dev/null | awk '{ sub(/^.*\) /, ""); total += $12 + $13 } END { print total }'; }
# Per thread, keyed by thread id (Wine names most threads like the program):
# processor ticks and voluntary context switches (its sleeps and waits,
# each a round trip to Wine's server among them).
pertask() {
  for t in /proc/$pid/task/*; do
    printf '%s:%s %s %s\n' "${t##*/}" "$(tr ' ' _ <$t/comm)" "$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' $t/stat)" \
      "$(awk '/^voluntary_ctxt_switches/ { print $2 }' $t/status)"
  done
}
before=$(ticks); pertask | sort >"$scratch/before"
start=$(date +%s.%N)
# The resident memory every ten seconds, for a growth.
resident=()
# Reading the mappings stalls the process for tens of milliseconds (a gap
# in the sound): only when asked for, with PACE_MAPPINGS=1.
mappings=${PACE_MAPPINGS:-0}
[ "$mappings" = 1 ] && cp /proc/$pid/smaps "$scratch/smaps-start" 2>/dev/null
for ((left = seconds; left > 0; left -= 10)); do
  sleep $((left < 10 ? left : 10))
  resident+=("$(awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' /proc/$pid/status)")
done
after=$(ticks); pertask | sort >"$scratch/after"
[ "$mappings" = 1 ] && cp /proc/$pid/smaps "$scratch/smaps-end" 2>/dev/null
end=$(date +%s.%N)
rss=$(awk '/VmRSS/ { print $2 }' /proc/$pid/status)
hz=$(getconf CLK_TCK)
awk -v b="$before" -v a="$after" -v s="$start" -v e="$end" -v hz="$hz" -v rss="$rss" \
  'BEGIN { printf "cores %.3f  resident %.0f MiB\n", (a - b) / hz / (e - s), rss / 1024 }'
echo "resident every 10 s (MiB): ${resident[*]}"
echo "threads (id:name: cores, waits a second):"
join -a2 "$scratch/before" "$scratch/after" 2>/dev/null | awk -v hz="$hz" -v secs="$seconds" \
  'NF == 5 { d = $4 - $2; w = $5 - $3 } NF == 3 { d = $2; w = $3 } d > 0 { printf "  %s: %.3f, %.0f\n", $1, d / hz / secs, w / secs }'
# Gaps: runs of exact silence of 10 ms (480 frames) or more between the
# first sound and the last (the program's start and end are no gaps).
python3 - "$scratch/sound.raw" <<'PY'
import sys, array
data = array.array('h', open(sys.argv[1], 'rb').read())
frames = len(data) // 2
first = next((i for i in range(frames) if data[2 * i] or data[2 * i + 1]), frames)
last = next((i for i in range(frames - 1, -1, -1) if data[2 * i] or data[2 * i + 1]), -1)
gaps, starts, run = [], [], 0
for i in range(first, last + 1):
    if data[2 * i] == 0 and data[2 * i + 1] == 0:
        run += 1
    else:
        if run >= 480: gaps.append(run); starts.append((i - run - first) / 48000)
        run = 0
span = max(1, last + 1 - first)
print("sound for %.1f s; gaps of 10 ms or more: %d, %.1f ms in all (%.2f%%)" % (span / 48000, len(gaps), sum(gaps) / 48.0,
      100.0 * sum(gaps) / span))
if starts: print("gaps at (s): " + " ".join("%.1f" % t for t in starts[:40]))
PY
# Where the resident memory grew, by mapping.
[ "$mappings" = 1 ] && python3 bench/smaps-growth.py "$scratch/smaps-start" "$scratch/smaps-end"
true
