#!/usr/bin/env bash
# bench-music.sh [calls] [seconds] [opens]: on a private session bus, the median and maximum round
# trip of Get Position and Get Metadata on a playing kelo-music, its CPU time per minute playing
# into the silent sink and paused, a 100,000-line playlist (how long it takes to open, the longest
# wait of a call meanwhile, memory with it and after it), and its resident memory after 100 and after [opens] (5,000)
# track changes (Next and Previous in turn; OpenUri of playable files) and OpenUri calls
# alternating a playable and an undecodable file. KELO_BUILD_DIR picks the build
# (build/bench-music by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${KELO_BUILD_DIR:-$root/build/bench-music}"
if [ -z "${KELO_BENCH_INNER:-}" ]; then
  "$root/scripts/setup.sh"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_BUILD_BENCH=ON \
    >/dev/null
  cmake --build "$build" --target kelo-music kelo_music_bench >/dev/null
  KELO_BENCH_INNER=1 exec dbus-run-session -- "$0" "$@"
fi
export KELO_MUSIC_BIN="$build/bin/kelo-music" KELO_MUSIC_SINK="${KELO_MUSIC_SINK:-fakesink sync=true}"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
status=0
"$build/bin/kelo_music_bench" "${1:-1000}" "${2:-30}" "${3:-5000}" || status=$?
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
