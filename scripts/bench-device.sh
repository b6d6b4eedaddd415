#!/usr/bin/env bash
# bench-device.sh [seconds]: the device's drawing costs, at two pixels per point and at one. One
# lock-screen frame as a snapshot draws it and as the window does, and the home page drawn whole,
# each the CPU of every thread of the process; the CPU of an interactive kelo showing the lock
# screen and the home page on a private X display (Xvfb, openbox) over `seconds` (20) at each
# scale ({"scale": N} in its settings); the time from start to the first frame shown; and the time
# of a --snapshot beyond its fixed 0.9 s pause (the library, empty here, is ready before the wait
# checks it); and the CPU of a start on the lock screen and of one on the songs tab, with 5,000
# songs in the library. KELO_BUILD_DIR picks the build (build/release by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
build="${KELO_BUILD_DIR:-$root/build/release}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${KELO_JOBS:-5}" --target kelo kelo_device_bench >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export KELO_LIBRARY="$work/library"
# No player answers under this name: the window polls as it always does, and nothing plays.
export KELO_PLAYER=kelo-bench-nobody
mkdir -p "$KELO_LIBRARY" "$XDG_CONFIG_HOME"
kelo="$build/bin/kelo"
# The figures are only as quiet as the machine.
echo "== load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

echo "== one frame (software scene graph; cpu of every thread)"
QT_QPA_PLATFORM=offscreen "$build/bin/kelo_device_bench" --benchmark_format=console 2>/dev/null \
  | grep -E '^(==|RibbonPicture|LockFrame|LockWindowFrame|HomeFrame)' \
  | awk '/^==/ { print; next } { sub(/\/.*/, "", $1); printf "%-32s %8.2f ms (cpu %.2f ms)\n", $1, $2, $4 }'

echo "== --snapshot beyond its fixed 0.9 s pause (median of 5)"
times=()
for i in 1 2 3 4 5; do
  start=$(date +%s%N)
  QT_QPA_PLATFORM=offscreen "$kelo" --snapshot "$work/shot$i.png" >/dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 - 900 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "snapshot beyond waits %d ms (runs: min %d, max %d)\n", a[3], a[1], a[5] }'

# A private display with a window manager.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

echo "== start to the first frame shown (median of 5)"
times=()
for i in 1 2 3 4 5; do
  log="$work/frames$i.log"
  start=$(date +%s%N)
  QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" "$kelo" 2>"$log" &
  pid=$!
  for _ in $(seq 400); do grep -q "Frame rendered" "$log" && break; sleep 0.01; done
  end=$(date +%s%N)
  kill "$pid"; wait "$pid" 2>/dev/null || true
  times+=($(( (end - start) / 1000000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { printf "first frame %d ms (runs: min %d, max %d)\n", a[3], a[1], a[5] }'

measure() { # name, scale, kelo arguments...
  local name=$1 scale=$2; shift 2
  local log="$work/$name-$scale.log"
  echo "{\"scale\": $scale}" >"$XDG_CONFIG_HOME/kelo/defaults.json"
  QT_LOGGING_RULES="qt.scenegraph.time.renderloop=true" "$kelo" "$@" 2>"$log" &
  local pid=$!
  sleep 5
  local lines before after
  lines=$(grep -c "Frame rendered" "$log" || true)
  before=$(cpu_of "$pid")
  sleep "$seconds"
  after=$(cpu_of "$pid")
  local frames=$(( $(grep -c "Frame rendered" "$log" || true) - lines ))
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v used="$((after - before))" -v hz="$ticks" -v s="$seconds" -v n="$name at scale $scale" -v f="$frames" \
    'BEGIN { printf "%-18s cpu %.3f s over %d s = %.3f s per minute (%.1f %% of one core), %d frames\n", n, used / hz, s, used / hz * 60 / s, used / hz * 100 / s, f }'
}
echo "== interactive kelo under Xvfb, after 5 s of start-up"
mkdir -p "$XDG_CONFIG_HOME/kelo"
for scale in 2 1; do
  measure lock "$scale"
  measure home "$scale" --unlocked
done
rm -f "$XDG_CONFIG_HOME/kelo/defaults.json"

# A library of `songs` copies of one short song, 100 to a folder, read once before the starts are
# timed, so that each start reads it as a user's start does: through the library's cache.
songs=5000
library="$work/songs"
mkdir -p "$library/000"
gst-launch-1.0 -q audiotestsrc num-buffers=10 samplesperbuffer=2205 \
  ! audio/x-raw,rate=44100,channels=2 \
  ! taginject "tags=\"title=Song,artist=Artist,album=Album,genre=Rock\"" \
  ! flacenc ! filesink location="$library/000/0000.flac"
for ((i = 1; i < songs; i++)); do
  folder=$(printf '%s/%03d' "$library" $((i / 100)))
  mkdir -p "$folder"
  cp "$library/000/0000.flac" "$(printf '%s/%04d.flac' "$folder" "$i")"
done
start_cpu() { # kelo arguments...: the CPU of its first 4 s, in ticks
  KELO_LIBRARY="$library" "$kelo" "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 4
  cpu_of "$pid"
  kill "$pid"; wait "$pid" 2>/dev/null || true
}
start_cpu >/dev/null
echo "== start with $songs songs in the library: cpu of its first 4 s (median of 3)"
for scale in 2 1; do
  echo "{\"scale\": $scale}" >"$XDG_CONFIG_HOME/kelo/defaults.json"
  for place in lock songs; do
    arguments=()
    [[ $place == songs ]] && arguments=(--unlocked --nav music,tab:songs)
    for i in 1 2 3; do start_cpu "${arguments[@]}"; done | sort -n | sed -n 2p >"$work/start-$place"
  done
  awk -v lock="$(cat "$work/start-lock")" -v songs="$(cat "$work/start-songs")" -v hz="$ticks" \
    -v scale="$scale" 'BEGIN { printf "at scale %d: on the lock screen %.2f s, on the songs tab %.2f s (%.2f times the lock screen)\n", scale, lock / hz, songs / hz, songs / lock }'
done
rm -f "$XDG_CONFIG_HOME/kelo/defaults.json"
echo "== load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
