#!/usr/bin/env bash
# snapshot-screens.sh OUT [KELO]: draws every screen the command line reaches with `kelo --snapshot`
# into OUT/<name>.png: both shells, locked and unlocked, with and without the demo track, every
# accent, over a generated library and an empty one, at a wall clock frozen at 09:41:30 UTC on
# 5 March 2024. KELO is the program to draw with (default: build/release/bin/kelo, built first).
# snapshot-screens.sh --compare A B: compares two such folders pixel by pixel, names each screen
# that differs with its count of differing pixels, and fails when any does. Two things run on the
# real clock, so a loaded machine may draw them differently from one run to the next: the demo
# track's elapsed time (one digit of the now-playing screens) and the album covers, which may
# arrive after the picture is taken. Draw such a screen again before taking it for a change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

if [[ ${1:-} == --compare ]]; then
  [[ $# -eq 3 ]] || { echo "usage: $0 --compare A B" >&2; exit 2; }
  a=$2 b=$3 differing=0 count=0
  for file in "$a"/*.png; do
    name=$(basename "$file")
    count=$((count + 1))
    if [[ ! -f $b/$name ]]; then
      echo "only in $a: $name"
      differing=$((differing + 1))
    elif ! cmp -s "$file" "$b/$name"; then
      pixels=$(compare -metric AE "$file" "$b/$name" null: 2>&1 || true)
      if [[ $pixels != 0 ]]; then
        echo "differs: $name ($pixels pixels)"
        differing=$((differing + 1))
      fi
    fi
  done
  for file in "$b"/*.png; do
    [[ -f $a/$(basename "$file") ]] || { echo "only in $b: $(basename "$file")"; differing=$((differing + 1)); }
  done
  echo "$count screens compared, $differing differ"
  ((differing == 0))
  exit
fi

[[ $# -ge 1 && $# -le 2 ]] || { echo "usage: $0 OUT [KELO] | --compare A B" >&2; exit 2; }
out=$(realpath -m "$1")
if [[ $# -eq 2 ]]; then
  kelo=$(realpath "$2")
else
  "$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
  kelo=$root/build/release/bin/kelo
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The library: two artists' albums with covers beside them, a third album without, a loose song,
# a long title, and a playlist with a missing entry.
library=$work/library
song() { # file title artist album genre track
  mkdir -p "$(dirname "$library/$1")"
  gst-launch-1.0 -q audiotestsrc num-buffers=20 samplesperbuffer=2205 \
    ! audio/x-raw,rate=44100,channels=2 \
    ! taginject "tags=\"title=\\\"$2\\\",artist=\\\"$3\\\",album=\\\"$4\\\",genre=\\\"$5\\\",track-number=(uint)$6\"" \
    ! flacenc ! filesink location="$library/$1"
}
song Orvo/Alpha/01.flac "First Light" ORVO Alpha Rock 1
song Orvo/Alpha/02.flac "Second Wind" ORVO Alpha Rock 2
song Orvo/Gamma/01.flac "Glass Harbour of the Long Evening Tide" ORVO Gamma Rock 1
song Lanterns/Beta/01.flac Third Lanterns Beta Jazz 1
song Lanterns/Beta/02.flac Fourth Lanterns Beta Jazz 2
song Loose/untitled.flac Nameless Zed Zeta Folk 1
convert -size 64x64 gradient:red-blue "$library/Orvo/Alpha/cover.jpg"
convert -size 64x64 gradient:green-yellow "$library/Lanterns/Beta/folder.jpg"
printf 'Orvo/Alpha/02.flac\nmissing.flac\nLanterns/Beta/01.flac\n' >"$library/Trip.m3u"
mkdir -p "$work/empty"

# Each screen in a home of its own, without a session bus (nothing plays), at the frozen
# clock; timers keep the real monotonic clock.
shoot() { # name library arguments...
  local name=$1 folder=$2 home=$work/home/$1
  shift 2
  mkdir -p "$home"
  if ! (cd "$home" && env -i PATH="$PATH" HOME="$home" TZ=UTC LANG=C.UTF-8 XDG_RUNTIME_DIR="$home" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
    KELO_LIBRARY="$folder" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    faketime -f "2024-03-05 09:41:30" "$kelo" --snapshot "$out/$name.png" "$@" >"$home/log" 2>&1); then
    echo "failed: $name: $(cat "$home/log")" >&2
  fi
}
running=()
shot() {
  shoot "$@" &
  running+=($!)
  if ((${#running[@]} >= 6)); then
    wait "${running[0]}"
    running=("${running[@]:1}")
  fi
}

screens=(home: music:music albums:music,tab:albums artists:music,tab:artists
  playlists:music,tab:playlists songs:music,tab:songs genres:music,tab:genres
  album:music,tab:albums,album artist:music,tab:artists,artist now:now more:more
  settings:more,settings about:more,about clock:clock videos:videos radio:radio)
for shell in platinum black; do
  for kind in full empty; do
    folder=$library
    [[ $kind == empty ]] && folder=$work/empty
    for track in plain demo; do
      options=(--shell "$shell")
      [[ $track == demo ]] && options+=(--demo-track)
      shot "$shell-$kind-$track-locked" "$folder" "${options[@]}" --locked
      for screen in "${screens[@]}"; do
        name=${screen%%:*} nav=${screen#*:}
        shot "$shell-$kind-$track-$name" "$folder" "${options[@]}" ${nav:+--nav "$nav"}
      done
    done
    for accent in orange magenta blue green red; do
      options=(--shell "$shell" --accent "$accent")
      shot "$shell-$kind-$accent-settings" "$folder" "${options[@]}" --nav more,settings
      shot "$shell-$kind-$accent-now" "$folder" "${options[@]}" --demo-track --nav now
      shot "$shell-$kind-$accent-home" "$folder" "${options[@]}" --demo-track
      shot "$shell-$kind-$accent-songs" "$folder" "${options[@]}" --nav music,tab:songs
    done
  done
done
wait
echo "$(find "$out" -name '*.png' | wc -l) screens in $out"
