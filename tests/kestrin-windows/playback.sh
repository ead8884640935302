#!/bin/bash
# Runs the playback tests against a sound server of their own: a PulseAudio
# daemon in a private folder with three null sinks, each sink's monitor
# recorded to a raw file that the tests read. Ends everything it started.
# Arguments: the Wine runner, the test program, test arguments.
set -u
runner=$1; program=$2; shift 2
dir=$(mktemp -d "${TMPDIR:-/tmp}/kestrin-playback.XXXXXX")
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  # KESTRIN_KEEP=<folder> keeps the recordings and the server's log.
  [ -n "${KESTRIN_KEEP:-}" ] && cp "$dir"/*.raw "$dir"/*.log "$KESTRIN_KEEP"/ 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
mkdir -p "$dir/home" "$dir/run"
chmod 700 "$dir/run"
export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run"
# 5.1 in the order of the Windows channel mask, for the sink and its recording.
six=front-left,front-right,front-center,lfe,rear-left,rear-right
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm \
  -L "module-null-sink sink_name=nullsink rate=48000 sink_properties=device.description=Stereo48" \
  -L "module-null-sink sink_name=sixsink rate=48000 channels=6 channel_map=$six sink_properties=device.description=Surround48" \
  -L "module-null-sink sink_name=cdsink rate=44100 sink_properties=device.description=Stereo44" \
  -L "module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  </dev/null >"$dir/pulse.log" 2>&1 &
pids+=($!)
for i in $(seq 200); do
  [ -S "$dir/native" ] && break
  sleep 0.05
done
if [ ! -S "$dir/native" ]; then
  echo "sound server did not start:"; cat "$dir/pulse.log"; exit 1
fi
export PULSE_SERVER="unix:$dir/native"
pactl set-default-sink nullsink
record() {  # sink, channels, rate, channel map
  parec -d "$1.monitor" --format=s16le --channels="$2" --rate="$3" --channel-map="$4" --raw --latency-msec=20 >"$dir/$1.raw" 2>>"$dir/parec.log" &
  pids+=($!)
}
record nullsink 2 48000 front-left,front-right
record sixsink 6 48000 $six
record cdsink 2 44100 front-left,front-right
for i in $(seq 100); do
  [ -s "$dir/nullsink.raw" ] && [ -s "$dir/sixsink.raw" ] && [ -s "$dir/cdsink.raw" ] && break
  sleep 0.05
done
TARQUIL_CAPTURE="$dir" "$runner" "$program" "$@"
