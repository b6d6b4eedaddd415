#!/usr/bin/env bash
# bench-bridge.sh [build-dir] [snapshots]: times snapshot() against kelo-music playing into a
# silent sink, on a private session bus, counts its bus round trips with dbus-monitor, and prints
# the figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/release}
count=${2:-10000}
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target bench_bridge_snapshot kelo-music >/dev/null
export KELO_MUSIC_BIN="$dir/bin/kelo-music"
export KELO_MUSIC_SINK="fakesink sync=true"
export QT_QPA_PLATFORM=offscreen
exec dbus-run-session -- "$dir/bin/bench_bridge_snapshot" "$count"
