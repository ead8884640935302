# Sourced by the Wine benchmarks. wine_process PROGRAM: waits up to 60 s for
# the Windows process running PROGRAM in this $WINEPREFIX and prints its pid.
# The process is told by its name (the kernel keeps 15 characters of it), not
# by its command line: cmake/wine-run's shell carries the same command line
# and stays the program's parent to follow its output.
wine_process() {
  local name candidate pid
  name=$(basename "$1"); name=${name:0:15}
  for n in $(seq 1 600); do
    for candidate in $(pgrep -x "$name"); do
      tr '\0' '\n' </proc/$candidate/environ 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && pid=$candidate
    done
    [ -n "${pid:-}" ] && { echo "$pid"; return 0; }
    sleep 0.1
  done
  return 1
}
