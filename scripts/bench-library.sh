#!/usr/bin/env bash
# Builds the library benchmark (release), generates a library of 5,000 songs across formats in a
# temporary folder, and prints the reading figures. SONGS=<n> changes the size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build/bench-library"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BUILD_TESTS=OFF \
  -DKELO_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target kelo_library_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$dir/bin/kelo_library_bench" generate "$work/Music" "${SONGS:-5000}"
"$dir/bin/kelo_library_bench" measure "$work/Music" "$work/cache/library.sqlite"
