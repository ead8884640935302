#!/bin/bash
# Builds the Windows program and runs it under Wine (with a virtual display when none is set).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/tarquil-ccache}"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)"
exe=build/windows/frontend/tarquil.exe
if [ ! -f "$exe" ]; then
  echo "Built the libraries; the program itself is not part of the build yet."
  exit 0
fi
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :97 -screen 0 1280x960x24 >/dev/null 2>&1 &
  export DISPLAY=:97
  trap 'kill %1 2>/dev/null' EXIT
fi
exec cmake/wine-run "$exe" "$@"
