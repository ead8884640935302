#!/bin/bash
# Builds tarquil.exe and runs it under Wine, on a virtual display when none
# is set, and with a PulseAudio null sink when no sound server answers (so
# that the audio driver comes up). Arguments go to the program (a game to
# open, --fullscreen, ...).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
# The compiler cache lives in the temporary folder, never in $HOME.
export CCACHE_DIR="${CCACHE_DIR:-${TMPDIR:-/tmp}/tarquil-ccache}"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" --target tarquil
source scripts/services.sh
# Wine's desktop process stays on the display its wineserver started with:
# on a display of our own, a wineserver left from an earlier run would keep
# it on a display that is gone, and full screen would end the program with
# an X error. It starts afresh here and ends with us.
prefix="$PWD/build/windows/wineprefix"
had_display=${DISPLAY:-}
services_start_display
if [ -z "$had_display" ] && [ -n "${DISPLAY:-}" ]; then
  echo "tarquil runs on the virtual display $DISPLAY, which no screen shows: watch it with" \
    "'x11vnc -display $DISPLAY' and a VNC viewer, or 'import -display $DISPLAY -window root shot.png'." >&2
fi
wineserver=/usr/lib/wine/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
end_wine() {
  if [ -z "$had_display" ]; then WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true; fi
}
end_wine
pactl info >/dev/null 2>&1 || services_start_sound
trap 'end_wine; services_stop' EXIT
status=0
cmake/wine-run build/windows/frontend/tarquil.exe "$@" || status=$?
exit $status
