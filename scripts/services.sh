# Sourced by the test scripts: a virtual X display and a PulseAudio server
# with a null sink, private to this run, for the Windows tests under Wine.
# Exports DISPLAY and PULSE_SERVER; services_stop ends both.

services_dir=$(mktemp -d "${TMPDIR:-/tmp}/tarquil-services.XXXXXX")
services_pids=()

services_start() {
  services_start_display
  services_start_sound
  # Programs under test keep their runtime files and caches (PulseAudio's
  # runtime link, Mesa's shader cache) here rather than in $HOME.
  mkdir -p "$services_dir/run" "$services_dir/cache"
  chmod 700 "$services_dir/run"
  export XDG_RUNTIME_DIR="$services_dir/run" XDG_CACHE_HOME="$services_dir/cache"
  export MESA_SHADER_CACHE_DISABLE=true
}

# A virtual display when none is set.
services_start_display() {
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    exec 9>"$services_dir/display"
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    services_pids+=($!)
    exec 9>&-
    local i
    for i in $(seq 100); do
      [ -s "$services_dir/display" ] && break
      sleep 0.05
    done
    if [ -s "$services_dir/display" ]; then
      export DISPLAY=":$(head -n1 "$services_dir/display")"
    fi
  fi
}

# A PulseAudio server with a null sink when no server is named.
services_start_sound() {
  if [ -z "${PULSE_SERVER:-}" ] && command -v pulseaudio >/dev/null; then
    mkdir -p "$services_dir/pulse/home" "$services_dir/pulse/run"
    chmod 700 "$services_dir/pulse/run"
    HOME="$services_dir/pulse/home" XDG_RUNTIME_DIR="$services_dir/pulse/run" \
      pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-null-sink sink_name=nullsink rate=48000" \
        -L "module-native-protocol-unix socket=$services_dir/pulse/native auth-anonymous=1" \
        </dev/null >"$services_dir/pulse.log" 2>&1 &
    services_pids+=($!)
    local i
    for i in $(seq 100); do
      [ -S "$services_dir/pulse/native" ] && break
      sleep 0.05
    done
    if [ -S "$services_dir/pulse/native" ]; then
      export PULSE_SERVER="unix:$services_dir/pulse/native"
      # Clients would otherwise write a cookie into $HOME/.config/pulse.
      export PULSE_COOKIE="$services_dir/pulse/cookie"
    fi
  fi
}

services_stop() {
  local pid
  for pid in "${services_pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${services_pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  services_pids=()
  rm -rf "$services_dir"
}
