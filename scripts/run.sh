#!/usr/bin/env bash
# Builds Kelo HD and opens the device window on your music library and player. Installs what is
# missing first. Arguments, when given, go to kelo as they are (kelo --snapshot out.png,
# kelo --selftest-music, kelo --unlocked --nav music, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/release/bin/kelo" "$@"
