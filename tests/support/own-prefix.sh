# Sourced by the scripts that run a test program in a Wine prefix of its own,
# kept in the test's build folder: own_prefix NAME PROGRAM exports
# WINEPREFIX and sets `server` to the prefix's wineserver command.
own_prefix() {
  export WINEPREFIX="$(cd "$(dirname "$2")" && pwd)/wineprefix-$1"
  server=/usr/lib/wine/wineserver
  [ -x "$server" ] || server=wineserver
}
