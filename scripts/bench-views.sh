#!/usr/bin/env bash
# bench-views.sh [seconds]: the music pages' figures. The songs pivot's and the album grid's
# opening time at 10,000 and 100,000 songs and the worst frame of a fling down the songs list;
# the album grid's thumbnail memory after scrolling a library of ALBUMS (default 600) covers end
# to end; and the CPU time per minute of kelo showing the now-playing page while kelo-music plays,
# under Xvfb on a private session bus. KELO_BUILD_DIR picks the build (build/release by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="${KELO_BUILD_DIR:-$root/build/release}"

if [ -z "${KELO_BENCH_INNER:-}" ]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --parallel "${KELO_JOBS:-5}" --target kelo kelo-music kelo_views_bench >/dev/null
  KELO_BENCH_INNER=1 exec dbus-run-session -- "$0" "$seconds"
fi

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export KELO_MUSIC_SINK="fakesink sync=true" KELO_MUSIC_BIN="$build/bin/kelo-music"
unset KELO_PLAYER

"$build/bin/kelo_views_bench" open
"$build/bin/kelo_views_bench" generate "$work/covers" "${ALBUMS:-600}"
"$build/bin/kelo_views_bench" thumbs "$work/covers"

export KELO_LIBRARY="$work/library"
mkdir -p "$KELO_LIBRARY"
gst-launch-1.0 -q audiotestsrc num-buffers=$(( (seconds + 30) * 44100 / 1024 )) ! audioconvert \
  ! flacenc ! filesink location="$KELO_LIBRARY/tone.flac"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" & pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset QT_QPA_PLATFORM
"$KELO_MUSIC_BIN" & music=$!; pids+=("$music")
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.kelo 2>/dev/null \
    | grep -q 'boolean true' && break
  sleep 0.1
done
dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
  org.mpris.MediaPlayer2.Player.OpenUri "string:file://$KELO_LIBRARY/tone.flac" >/dev/null
"$build/bin/kelo" --unlocked --nav now & kelo=$!; pids+=("$kelo")
sleep 5
ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
before=$(cpu_of "$kelo")
sleep "$seconds"
after=$(cpu_of "$kelo")
status=$(dbus-send --session --print-reply --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
  org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player string:PlaybackStatus \
  | awk -F'"' '/string/ { print $2 }')
awk -v used="$((after - before))" -v hz="$ticks" -v s="$seconds" -v st="$status" \
  'BEGIN { printf "kelo on now playing (player %s): cpu %.3f s over %d s = %.3f s per minute (%.1f %% of one core)\n", st, used / hz, s, used / hz * 60 / s, used / hz / s * 100 }'
