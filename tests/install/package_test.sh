#!/usr/bin/env bash
# package_test.sh <build-dir>: builds the Debian package from the build and checks its files and
# dependencies, printing both. Exits 77 (skipped) where dpkg-deb is missing.
set -euo pipefail
build=$1
command -v dpkg-deb >/dev/null || { echo "skipped: dpkg-deb is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
shopt -s nullglob
packages=("$work"/kelo-hd_*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "expected one kelo-hd_*.deb, found ${#packages[@]}"; exit 1; }
deb=${packages[0]}

dpkg-deb --info "$deb" >/dev/null
[ "$(dpkg-deb -f "$deb" Package)" = kelo-hd ] || { echo "wrong package name"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected='./usr/bin/kelo
./usr/bin/kelo-music
./usr/share/applications/kelo-hd.desktop
./usr/share/icons/hicolor/scalable/apps/kelo-hd.svg'
if [ "$files" != "$expected" ]; then
  echo "packaged files differ:"
  diff <(echo "$expected") <(echo "$files") || true
  exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
missing=()
# Libraries found by dpkg-shlibdeps, and what the programs load at run time.
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6multimedia6 \
    libgstreamer1.0-0 libtag1v5 libsqlite3-0 libicu72 libqt6svg6 qt6-wayland \
    qml6-module-qtquick qml6-module-qtquick-shapes qml6-module-qtquick-window \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav fonts-inter \
    fonts-dejavu-core bootstrap-icons dbus; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Depends lacks: ${missing[*]}"
  echo "Depends: $depends"
  exit 1
fi

echo "package: $(basename "$deb")"
echo "files:"
echo "$files"
echo "Depends: $depends"
