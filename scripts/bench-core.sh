#!/usr/bin/env bash
# Builds the catalog core's benchmark (release) and runs it on one core; prints its figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build/bench-core"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BUILD_TESTS=OFF \
  -DKELO_BUILD_BENCH=ON >/dev/null
cmake --build "$dir" --target kelo_core_bench
if command -v taskset >/dev/null; then
  exec taskset -c 0 "$dir/bin/kelo_core_bench"
fi
exec "$dir/bin/kelo_core_bench"
