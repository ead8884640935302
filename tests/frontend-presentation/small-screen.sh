#!/bin/bash
# Runs a test program on an 800x600 virtual display of its own, in its own
# Wine prefix (the prefix's desktop takes its size from the first display
# it meets). The prefix stays in the test's build folder for the next run;
# its wineserver and the display are ended afterwards.
# Arguments: the Wine runner, the test program, its arguments.
set -u
runner=$1; shift
source "$(dirname "$0")/../support/own-prefix.sh"
own_prefix small "$1"
dir=$(mktemp -d "${TMPDIR:-/tmp}/tarquil-small.XXXXXX")
exec 9>"$dir/display"
Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 9>&-
for i in $(seq 100); do
  [ -s "$dir/display" ] && break
  sleep 0.05
done
if [ ! -s "$dir/display" ]; then
  echo "no virtual display"; kill $xvfb 2>/dev/null; rm -rf "$dir"; exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
"$server" -k 2>/dev/null
"$server" -w 2>/dev/null
"$runner" "$@"
status=$?
"$server" -k 2>/dev/null
"$server" -w 2>/dev/null
kill $xvfb 2>/dev/null
wait $xvfb 2>/dev/null
rm -rf "$dir"
exit $status
