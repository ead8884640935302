#!/bin/bash
# Fuzzes TARGET (a name from tests/fuzz/targets, or "all" for each in turn)
# for SECONDS seconds each (default 60) with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer. Builds the fuzz preset unless FUZZ_NO_BUILD=1,
# writes the seeds, and grows a corpus per target in build/fuzz/corpus that
# later runs start from. An input that crashes, hangs, leaks or fails a check
# is saved in build/fuzz/findings/TARGET/ and the script fails; copied to
# tests/fuzz/findings/TARGET/ it becomes a regression test of the ordinary
# test run. FUZZ_FRESH=1 starts from the seeds alone with a corpus that is
# dropped afterwards, so the run takes the same time however long the kept
# corpus has grown (the test command's short run). Exits 0 when no target
# found anything.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ]; then
  echo "usage: scripts/fuzz.sh TARGET|all [SECONDS]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
build=build/fuzz
bin=$build/tests/fuzz
# The compiler cache lives in the temporary folder, never in $HOME.
export CCACHE_DIR="${CCACHE_DIR:-${TMPDIR:-/tmp}/tarquil-ccache}"

if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  { cmake --preset fuzz && cmake --build --preset fuzz -j "${FUZZ_JOBS:-6}"; } >"$build.log" 2>&1 || {
    grep -E -B2 -A12 'error|FAILED' "$build.log" | head -n 100; exit 1; }
fi

if [ "$target" = all ]; then
  targets=$(ls tests/fuzz/targets/*.cpp | xargs -n1 basename | sed 's/\.cpp$//')
else
  targets=$target
fi

status=0
for name in $targets; do
  if [ ! -x "$bin/fuzz-$name" ]; then
    echo "fuzz $name: no such target" >&2; status=1; continue
  fi
  seeds=$build/seeds/$name corpus=$build/corpus/$name findings=$build/findings/$name
  if [ "${FUZZ_FRESH:-0}" = 1 ]; then
    corpus=$build/corpus-fresh/$name
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$findings"
  rm -rf "$seeds"
  if ! "$bin/fuzz-seeds" "$build/seeds" "$name" >"$build/seeds-$name.log" 2>&1; then
    cat "$build/seeds-$name.log"; echo "fuzz $name: no seeds" >&2; status=1; continue
  fi
  log=$build/fuzz-$name.log
  # A single input that takes over 20 seconds counts as a hang.
  "$bin/fuzz-$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1
  rc=$?
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  if [ $rc -ne 0 ]; then
    echo "fuzz $name: FINDING (exit $rc) after ${runs:-?} runs; input in $findings/, log in $log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 8
    status=1
  else
    echo "fuzz $name: ${runs:-?} runs in ${seconds}s, nothing found"
  fi
  [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$corpus"
done
exit $status
