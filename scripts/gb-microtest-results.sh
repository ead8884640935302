#!/bin/bash
# Prints every gbmicrotest ROM's result on the DMG, one a line ("NAME passed,
# read $XX, hardware $YY"), then the count: diff two runs' output to compare
# builds test by test. Usage: scripts/gb-microtest-results.sh [build folder]
# (default build/native); GB_MICROTEST=NAME runs one ROM alone.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/native}"
cd "$root/tests/gb-roms"
"$build/tests/gb-roms/gb_microtest_tests" --gtest_also_run_disabled_tests --gtest_filter='*PrintEveryResult' \
  | grep -v -e '^\[' -e '^Running main' -e '^Note: ' -e '^$'
