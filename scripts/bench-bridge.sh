#!/usr/bin/env bash
# bench-bridge.sh [build-dir] [snapshots]: times snapshot() against kelo-music playing into a
# silent sink, on a private session bus, counts its bus round trips with dbus-monitor, and prints
# the figures with the load average before and after (figures taken while others build are
# noisy). 4,000 snapshots by default, half waited for asleep as the application waits, half in a
# polling loop as earlier versions of the benchmark did. KELO_JOBS: the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build/release}
count=${2:-4000}
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$dir" --target bench_bridge_snapshot kelo-music --parallel "${KELO_JOBS:-5}" \
  >/dev/null
export KELO_MUSIC_BIN="$dir/bin/kelo-music"
export KELO_MUSIC_SINK="fakesink sync=true"
export QT_QPA_PLATFORM=offscreen
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
dbus-run-session -- "$dir/bin/bench_bridge_snapshot" "$count"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
