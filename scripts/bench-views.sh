#!/usr/bin/env bash
# bench-views.sh [seconds]: the music pages' figures. The songs pivot's and the album grid's
# opening time at 10,000 and 100,000 songs and the frames of a fling down the songs list, at two
# pixels per point and at one, with the CPU of every thread of the process; the
# album grid's thumbnail memory after scrolling a library of ALBUMS (default 600) covers end to
# end; and the CPU time per minute of kelo showing the now-playing page while kelo-music plays,
# measured over `seconds` (default 30), under Xvfb on a private session bus. KELO_BUILD_DIR picks
# the build (build/release by default), KELO_JOBS the parallel build jobs (default 5). The load
# average is printed with every figure: on a busy machine the clock times mean little, the CPU
# times more.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="${KELO_BUILD_DIR:-$root/build/release}"

if [ -z "${KELO_BENCH_INNER:-}" ]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "${KELO_JOBS:-5}" --target kelo kelo-music kelo_views_bench >/dev/null
  KELO_BENCH_INNER=1 exec dbus-run-session -- "$0" "$seconds"
fi

load() { echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"; }

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export KELO_MUSIC_SINK="fakesink sync=true" KELO_MUSIC_BIN="$build/bin/kelo-music"
unset KELO_PLAYER

load
"$build/bin/kelo_views_bench" open
load
"$build/bin/kelo_views_bench" generate "$work/covers" "${ALBUMS:-600}"
"$build/bin/kelo_views_bench" thumbs "$work/covers"
load

export KELO_LIBRARY="$work/library"
mkdir -p "$KELO_LIBRARY"
# A quiet tone longer than the measurement, so the track plays throughout.
gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=$(( (seconds + 30) * 44100 / 1024 )) \
  ! audioconvert ! flacenc ! filesink location="$KELO_LIBRARY/tone.flac"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" & pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
"$KELO_MUSIC_BIN" & music=$!; pids+=("$music")
player() {
  dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 "$@"
}
status() {
  player org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
    string:PlaybackStatus 2>/dev/null | awk -F'"' '/string/ { print $2 }'
}
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.kelo 2>/dev/null \
    | grep -q 'boolean true' && break
  sleep 0.1
done
player org.mpris.MediaPlayer2.Player.OpenUri "string:file://$KELO_LIBRARY/tone.flac" >/dev/null
for _ in $(seq 100); do [ "$(status)" = Playing ] && break; sleep 0.1; done
"$build/bin/kelo" --unlocked --nav now & kelo=$!; pids+=("$kelo")
# Start-up, the library's reading and the first polls of the player are not part of the figure.
sleep 5
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before=$(cpu_of "$kelo")
sleep "$seconds"
after=$(cpu_of "$kelo")
played=$(status)
awk -v used="$((after - before))" -v hz="$ticks" -v s="$seconds" -v st="$played" \
  'BEGIN { printf "kelo on now playing (player %s): cpu %.3f s over %d s = %.3f s per minute (%.1f %% of one core)\n", st, used / hz, s, used / hz * 60 / s, used / hz / s * 100 }'
load
if [ "$played" != Playing ]; then
  echo "the player was not playing at the end: the now-playing figure is not of a playing track" >&2
  exit 1
fi
