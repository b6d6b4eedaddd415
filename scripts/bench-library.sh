#!/usr/bin/env bash
# Builds the library benchmark (release) and prints the reading figures: cold reading, the
# in-process warm re-read beside a bare walk, and the catalog build.
#   scripts/bench-library.sh            two generated libraries of 5,000 songs across formats in a
#                                       temporary folder: ten songs an album, and every song with
#                                       an album and an artist of its own (numbered names)
#   scripts/bench-library.sh <folder>   a library of your choice, read as it is (nothing under it
#                                       is written; the cache goes to a temporary folder)
# SONGS=<n> changes the generated libraries' size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build/bench-library"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BUILD_TESTS=OFF \
  -DKELO_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target kelo_library_bench --parallel 8
bench="$dir/bin/kelo_library_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -ge 1 ]; then
  folder=$(cd "$1" && pwd)
  echo "== $folder"
  "$bench" measure "$folder" "$work/cache/library.sqlite"
  exit 0
fi
songs=${SONGS:-5000}
echo "== generated: ten songs an album, ten albums an artist"
"$bench" generate "$work/Music" "$songs"
"$bench" measure "$work/Music" "$work/cache/library.sqlite" evict
rm -rf "$work/Music" "$work/cache"
echo "== generated: every song its own album and artist, numbered names"
"$bench" generate "$work/Own" "$songs" own
"$bench" measure "$work/Own" "$work/cache-own/library.sqlite" evict
