#!/bin/bash
# cmake/wine-run with stand-ins for Wine's loader and server: a start lost
# the way Wine loses one (failed, silent, within a second) is tried once
# more and said so; a failure with output, a slow one or a second lost start
# is the program's result as it is.
set -u
runner=$(realpath "$(dirname "$0")/../../cmake/wine-run")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wine-run-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/CMakeCache.txt"  # a build folder, where a prefix may go
mkdir "$scratch/bin"
# A server already running: wine-run boots no prefix.
printf '#!/bin/sh\nexit 1\n' >"$scratch/server"
chmod +x "$scratch/server"
failures=0

# loader NAME BODY: a stand-in loader; $calls counts its runs.
loader() {
  printf '#!/bin/bash\necho x >>"%s/calls"\nn=$(wc -l <"%s/calls")\n%s\n' "$scratch" "$scratch" "$2" >"$scratch/$1"
  chmod +x "$scratch/$1"
}
# check NAME STATUS RUNS OUTPUT RETRIED: runs the loader NAME through wine-run.
check() {
  rm -f "$scratch/calls"
  WINE_RUN_LOADER="$scratch/$1" WINE_RUN_SERVER="$scratch/server" WINEPREFIX= \
    "$runner" "$scratch/bin/program.exe" >"$scratch/out" 2>"$scratch/err"
  local status=$? runs
  runs=$(wc -l <"$scratch/calls")
  local said=no
  grep -q "trying once more" "$scratch/err" && said=yes
  if [ "$status" != "$2" ] || [ "$runs" != "$3" ] || [ "$(cat "$scratch/out")" != "$4" ] || [ "$said" != "$5" ]; then
    echo "FAILED $1: status $status (want $2), runs $runs (want $3), output '$(cat "$scratch/out")' (want '$4')," \
      "retry said: $said (want $5); stderr:"
    cat "$scratch/err"
    failures=$((failures + 1))
  else
    echo "ok $1"
  fi
}

loader lost-once '[ "$n" = 1 ] && exit 1; echo ran'
check lost-once 0 2 ran yes
loader lost-twice 'exit 1'
check lost-twice 1 2 "" yes
grep -q "wrote nothing" "$scratch/err" || { echo "FAILED lost-twice: no word that it wrote nothing"; failures=$((failures + 1)); }
loader fails-with-output 'echo "a real failure" >&2; exit 1'
check fails-with-output 1 1 "" no
loader fails-slowly 'sleep 1.5; exit 1'
check fails-slowly 1 1 "" no
loader passes 'echo ran; exit 0'
check passes 0 1 ran no
loader fails-with-status-3 '[ "$n" = 1 ] && exit 3; echo ran'
check fails-with-status-3 0 2 ran yes

exit $((failures != 0))
