#!/usr/bin/env bash
# Builds Kelo HD and runs kelo against your music library and player. Installs what is missing
# first. Until the device window exists, a run without arguments is the music self-test
# (kelo --selftest-music); arguments, when given, go to kelo as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ $# -eq 0 ]; then
  set -- --selftest-music
fi
exec "$root/build/release/bin/kelo" "$@"
