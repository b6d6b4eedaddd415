#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...]: configures (once) and builds Kelo HD into <build-dir>. KELO_JOBS limits the parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" --parallel "${KELO_JOBS:-$(nproc)}"
