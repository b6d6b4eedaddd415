#!/usr/bin/env bash
# install_test.sh <build-dir>: installs the build into a temporary prefix and checks the layout,
# the desktop entry, the icon's sizes, and that the installed kelo-music names that entry on the
# bus.
set -euo pipefail
build=$1
work=$(mktemp -d)
music=
cleanup() {
  [ -n "$music" ] && kill "$music" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"
  exit 1
}

source "$(dirname "$0")/layout.sh"
expected=$(installed_files)
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
  echo "installed files differ from the expected layout:"
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi
for program in kelo kelo-music; do
  [ -x "$prefix/bin/$program" ] || { echo "bin/$program is not executable"; exit 1; }
done

entry=$prefix/share/applications/kelo-hd.desktop
report=$(desktop-file-validate "$entry" 2>&1) || { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "desktop-file-validate: $report"; exit 1; }
grep -qx 'Exec=kelo' "$entry" || { echo "the entry does not start kelo"; exit 1; }
grep -qx 'Icon=kelo-hd' "$entry" || { echo "the entry does not name the installed icon"; exit 1; }
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/kelo-hd.svg" || {
  echo "the icon is not an SVG file"
  exit 1
}
# Each PNG is as large as the folder it is in says, with an alpha channel, and not blank.
for size in $icon_sizes; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/kelo-hd.png
  kind=$(file -b "$png")
  [[ $kind == "PNG image data, $size x $size, 8-bit/color RGBA"* ]] || {
    echo "${size}x$size/apps/kelo-hd.png: $kind"
    exit 1
  }
  colours=$(convert "$png" -format '%k' info:)
  [ "$colours" -gt 8 ] || { echo "${size}x$size/apps/kelo-hd.png has $colours colours"; exit 1; }
done

# The installed player, on a private bus, names the installed entry for the media controls.
dbus-run-session -- bash -c '
  set -euo pipefail
  "$1/bin/kelo-music" & music=$!
  trap "kill $music 2>/dev/null || true" EXIT
  for _ in $(seq 200); do
    if reply=$(dbus-send --session --print-reply=literal --reply-timeout=2000 \
        --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
        org.freedesktop.DBus.Properties.Get \
        string:org.mpris.MediaPlayer2 string:DesktopEntry 2>/dev/null); then
      name=$(echo $reply | sed "s/^variant *//")
      [ -f "$1/share/applications/$name.desktop" ] || {
        echo "kelo-music names \"$name\", which is not installed"
        exit 1
      }
      exit 0
    fi
    sleep 0.1
  done
  echo "kelo-music did not answer on the bus"
  exit 1
' check "$prefix"
echo "installed: $(echo $actual)"
