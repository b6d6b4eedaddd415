#!/usr/bin/env bash
# bench-player.sh [seconds]: the CPU time per minute of a process polling a paused kelo-music
# every half second as the device does, and of kelo-music meanwhile, on a private session bus.
# KELO_BUILD_DIR picks the build (build/release by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="${KELO_BUILD_DIR:-$root/build/release}"

if [ -z "${KELO_BENCH_INNER:-}" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target kelo-music kelo-poll-load >/dev/null
  KELO_BENCH_INNER=1 exec dbus-run-session -- "$0" "$seconds"
fi

work=$(mktemp -d)
trap 'kill "$music" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export KELO_LIBRARY="$work/library" KELO_MUSIC_SINK="fakesink sync=true"
export KELO_MUSIC_BIN="$build/bin/kelo-music"
mkdir -p "$KELO_LIBRARY"
gst-launch-1.0 -q audiotestsrc num-buffers=12000 ! audioconvert ! flacenc \
  ! filesink location="$KELO_LIBRARY/tone.flac"

"$KELO_MUSIC_BIN" & music=$!
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.kelo 2>/dev/null \
    | grep -q 'boolean true' && break
  sleep 0.1
done
mpris() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
    "org.mpris.MediaPlayer2.Player.$1" "${@:2}" >/dev/null
}
mpris OpenUri "string:file://$KELO_LIBRARY/tone.flac"
sleep 1
mpris Pause
sleep 0.5

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The poller measures its steady state after 2 s of warm-up; kelo-music is measured alongside.
"$build/bin/kelo-poll-load" "$seconds" & poller=$!
sleep 2
before=$(cpu_of "$music")
wait "$poller"
after=$(cpu_of "$music")
awk -v used="$((after - before))" -v hz="$ticks" -v s="$seconds" \
  'BEGIN { printf "kelo-music cpu %.3f s over %d s = %.3f s per minute\n", used / hz, s, used / hz * 60 / s }'
