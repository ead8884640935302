#!/bin/bash
# Builds the native, sanitizer and Windows presets and runs every test
# (the Windows tests under Wine). Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh || exit 1
# The compiler cache lives in the temporary folder, never in $HOME.
export CCACHE_DIR="${CCACHE_DIR:-${TMPDIR:-/tmp}/tarquil-ccache}"
jobs=$(nproc)
status=0
# Free space in MiB where the build folders go. Below the mark a build folder
# is removed once its tests have run, so the four builds need not fit at once.
free_mib() { df -Pm . | awk 'NR == 2 { print $4 }'; }
low_disk_mib=${TARQUIL_LOW_DISK_MIB:-16384}
prune_build() {  # preset
  local free
  free=$(free_mib)
  if [ "$free" -lt "$low_disk_mib" ]; then
    echo "=== $1: removing build/$1 (only $free MiB free)"
    rm -rf "build/$1"
  fi
}
passed=0
failed=0

run_preset() {  # preset, extra ctest arguments...
  local preset=$1; shift
  echo "=== $preset: configure and build"
  if ! cmake --preset "$preset" >"build/$preset.log" 2>&1; then
    cat "build/$preset.log"; status=1; return
  fi
  if ! cmake --build --preset "$preset" -j "$jobs" >"build/$preset.log" 2>&1; then
    grep -E -B2 -A12 'error|FAILED' "build/$preset.log" | head -n 150; status=1; return
  fi
  echo "=== $preset: test"
  local log="build/$preset/ctest-summary.log"
  ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log" | grep -v -E '^ +Start |Test +#[0-9]+: .* Passed' || true
  local line total fails
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    fails=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
    passed=$((passed + total - fails))
    failed=$((failed + fails))
    [ "$fails" -eq 0 ] || status=1
  else
    status=1
  fi
}

# Ends the wineserver of every prefix in the build folders (cmake/wine-run
# makes one per build folder; a few tests make their own) and waits until it
# is gone, so no Wine process outlives the run.
stop_wine() {
  local prefix
  while IFS= read -r prefix; do
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w 2>/dev/null || true
  done < <(find "$PWD/build" -maxdepth 5 -type d -name 'wineprefix*' 2>/dev/null)
}

mkdir -p build
echo "=== $(free_mib) MiB free for the build folders"
# The compiler cache shares the disk: keep it small when space is short.
[ "$(free_mib)" -ge "$low_disk_mib" ] || export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-2G}
# Test programs get the prefix of their own build folder.
unset WINEPREFIX
source scripts/services.sh
services_start
trap 'stop_wine; services_stop' EXIT
run_preset native
prune_build native
# The whole third-party suites run once, natively; the other builds take the
# default subsets, and the sanitizer build leaves out the long test-ROM runs.
run_preset asan -LE 'full|slow'
prune_build asan
# Wine occasionally loses a test process under load; a case must pass on a second try.
run_preset windows -LE full --repeat until-pass:2
stop_wine
prune_build windows

# Every fuzz target for a few seconds (scripts/fuzz.sh runs them longer); each
# target counts as one test, and any finding fails the run.
echo "=== fuzz: build and run every target"
# Four targets at a time: the step stays near a minute however many there are.
FUZZ_FRESH=1 FUZZ_JOBS=$jobs FUZZ_PARALLEL="${FUZZ_PARALLEL:-4}" scripts/fuzz.sh all "${FUZZ_SECONDS:-6}" >build/fuzz-summary.log 2>&1
fuzz_status=$?
cat build/fuzz-summary.log
fuzz_passed=$(grep -c 'nothing found$' build/fuzz-summary.log)
fuzz_failed=$(grep -c -E '^fuzz .*: (FINDING|no such target|no seeds)' build/fuzz-summary.log)
[ "$fuzz_status" -eq 0 ] || [ "$fuzz_failed" -gt 0 ] || fuzz_failed=1
passed=$((passed + fuzz_passed))
failed=$((failed + fuzz_failed))
[ "$fuzz_status" -eq 0 ] || status=1

echo
echo "tests: $passed passed, $failed failed"
exit $status
