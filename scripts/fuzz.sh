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
# corpus has grown (the test command's short run). FUZZ_PARALLEL=N fuzzes
# N targets at a time (each on one core); the results are printed in order.
# Exits 0 when no target found anything.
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

# Fuzzes one target; prints one line and returns non-zero on a finding.
fuzz_one() {
  local name=$1
  if [ ! -x "$bin/fuzz-$name" ]; then
    echo "fuzz $name: no such target" >&2; return 1
  fi
  local seeds=$build/seeds/$name corpus=$build/corpus/$name findings=$build/findings/$name
  if [ "${FUZZ_FRESH:-0}" = 1 ]; then
    corpus=$build/corpus-fresh/$name
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$findings"
  rm -rf "$seeds"
  if ! "$bin/fuzz-seeds" "$build/seeds" "$name" >"$build/seeds-$name.log" 2>&1; then
    cat "$build/seeds-$name.log"; echo "fuzz $name: no seeds" >&2; return 1
  fi
  local log=$build/fuzz-$name.log
  # A single input that takes over 20 seconds counts as a hang.
  "$bin/fuzz-$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
  [ "${FUZZ_FRESH:-0}" = 1 ] && rm -rf "$corpus"
  if [ $rc -ne 0 ]; then
    echo "fuzz $name: FINDING (exit $rc) after ${runs:-?} runs; input in $findings/, log in $log"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -n 8
    return 1
  fi
  echo "fuzz $name: ${runs:-?} runs in ${seconds}s, nothing found"
}

status=0
parallel=${FUZZ_PARALLEL:-1}
if [ "$parallel" -le 1 ]; then
  for name in $targets; do
    fuzz_one "$name" || status=1
  done
  exit $status
fi
results=$build/results
rm -rf "$results"
mkdir -p "$results"
for name in $targets; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  { fuzz_one "$name" >"$results/$name" 2>&1; echo $? >"$results/$name.rc"; } &
done
wait
for name in $targets; do
  cat "$results/$name"
  [ "$(cat "$results/$name.rc" 2>/dev/null)" = 0 ] || status=1
done
exit $status
