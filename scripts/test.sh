#!/usr/bin/env bash
# Builds Kelo HD twice (warnings as errors; address and undefined-behaviour sanitizers) and runs
# every test of both builds, then replays every fuzz target's seed corpus. Installs what is
# missing first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${KELO_JOBS:-$(nproc)}

"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELO_WERROR=ON
ctest --test-dir "$root/build/release" --output-on-failure --parallel "$jobs"

"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DKELO_WERROR=ON \
  -DKELO_SANITIZE=ON -DKELO_BUILD_BENCH=OFF
ctest --test-dir "$root/build/asan" --output-on-failure --parallel "$jobs"

"$root/scripts/fuzz.sh" --replay
