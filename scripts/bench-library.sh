#!/usr/bin/env bash
# Builds the library benchmark (release) and prints the reading figures: cold reading, the
# in-process warm re-read beside two yardstick walks, and the catalog build, each with the load
# average of the machine before and after (figures taken while others build are noisy).
#   scripts/bench-library.sh            two generated libraries of 5,000 songs across formats:
#                                       ten songs an album, and every song with an album and an
#                                       artist of its own (numbered names)
#   scripts/bench-library.sh --warm     the same libraries, warm figures only (seconds), with
#                                       find -printf beside them
#   scripts/bench-library.sh <folder>   a library of your choice, read as it is (nothing under it
#                                       is written; the cache goes to a temporary folder)
# The generated libraries are kept in build/bench-library/libraries and made only once, so that
# reruns (before and after a change) read the same files. SONGS=<n> changes their size, RUNS=<n>
# the repetitions of each figure of --warm, KELO_JOBS the build's parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build/bench-library"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BUILD_TESTS=OFF \
  -DKELO_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target kelo_library_bench --parallel "${KELO_JOBS:-5}" >/dev/null
bench="$dir/bin/kelo_library_bench"
runs=${RUNS:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load() { echo "load average $1: $(cut -d' ' -f1-3 /proc/loadavg)"; }
# The yardstick of other programs' figures: find printing what a reading needs of every entry,
# the median of seven runs after one that warms the caches.
find_walk() {
  local times=() start
  find "$1" -printf '%s %T@ %C@ %i %p\n' >/dev/null
  for _ in 1 2 3 4 5 6 7; do
    start=$(date +%s%N)
    find "$1" -printf '%s %T@ %C@ %i %p\n' >/dev/null
    times+=($(($(date +%s%N) - start)))
  done
  printf '  %-44s %8.1f ms wall\n' "find -printf (median of 7)" \
    "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 4p | awk '{print $1 / 1e6}')"
}

if [ $# -ge 1 ] && [ "$1" != --warm ]; then
  folder=$(cd "$1" && pwd)
  echo "== $folder"
  load before
  "$bench" measure "$folder" "$work/cache/library.sqlite"
  load after
  exit 0
fi

songs=${SONGS:-5000}
libraries="$dir/libraries"
for kind in tens own; do
  folder="$libraries/$kind-$songs"
  [ -f "$folder.done" ] && continue
  rm -rf "$folder"
  "$bench" generate "$folder" "$songs" $([ $kind = own ] && echo own)
  touch "$folder.done"
done
for kind in tens own; do
  case $kind in
  tens) echo "== generated: ten songs an album, ten albums an artist ($songs songs)" ;;
  own) echo "== generated: every song its own album and artist, numbered names ($songs songs)" ;;
  esac
  load before
  if [ "${1:-}" = --warm ]; then
    # The cache file stays between runs, so only a first run reads the files.
    "$bench" warm "$libraries/$kind-$songs" "$libraries/$kind-$songs.cache/library.sqlite" "$runs"
    find_walk "$libraries/$kind-$songs"
  else
    "$bench" measure "$libraries/$kind-$songs" "$work/cache-$kind/library.sqlite" evict
  fi
  load after
done
