#!/usr/bin/env bash
# package_test.sh <build-dir> [--lintian]: builds the Debian package from the build and checks its
# files, its control fields and dependencies, printing them. With --lintian (a build with the
# hardening flags, so one that may ship) the package must also pass lintian without an error, a
# warning or an info tag; lintian's whole report is printed.
set -euo pipefail
build=$1
check_lintian=${2:-}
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
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kelo-hd ] || { echo "wrong package name"; exit 1; }
# A Debian revision, so the changelog is changelog.Debian.gz.
[[ $(field Version) == *-[0-9]* ]] || { echo "version without a Debian revision: $(field Version)"; exit 1; }
[ "$(basename "$deb")" = "kelo-hd_$(field Version)_$(field Architecture).deb" ] || {
  echo "unexpected file name $(basename "$deb")"
  exit 1
}

source "$(dirname "$0")/layout.sh"
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)
expected=$(installed_files | sed 's|^|./usr/|')
if [ "$files" != "$expected" ]; then
  echo "packaged files differ:"
  diff <(echo "$expected") <(echo "$files") || true
  exit 1
fi

# The copyright is machine-readable and names the licence; the changelog is this version's.
dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/kelo-hd
head -1 "$doc/copyright" | grep -qx \
  'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || {
  echo "copyright is not in the machine-readable format"
  exit 1
}
grep -qx 'License: GPL-3+' "$doc/copyright" || { echo "copyright names no GPL-3+"; exit 1; }
top=$(gzip -dc "$doc/changelog.Debian.gz" | head -1)
[ "$top" = "kelo-hd ($(field Version)) unstable; urgency=medium" ] || {
  echo "changelog.Debian.gz begins: $top"
  exit 1
}
for program in kelo kelo-music; do
  kind=$(file -b "$work/root/usr/bin/$program")
  [[ $kind == *", stripped"* ]] || { echo "usr/bin/$program: $kind"; exit 1; }
done

depends=$(field Depends)
missing=()
# Libraries found by dpkg-shlibdeps, and what the programs load at run time.
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libqt6multimedia6 \
    libgstreamer1.0-0 libtag1v5 libsqlite3-0 libicu72 libqt6svg6 qt6-qpa-plugins qt6-wayland \
    qml6-module-qtquick qml6-module-qtquick-shapes qml6-module-qtquick-window \
    qml6-module-qtquick-controls qml6-module-qtquick-templates qt6-translations-l10n \
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav fonts-inter \
    fonts-dejavu-core bootstrap-icons 'default-dbus-session-bus | dbus-session-bus'; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Depends lacks: ${missing[*]}"
  echo "Depends: $depends"
  exit 1
fi
# The session bus is any that provides one, not the system bus's package itself.
[[ ", $depends," != *", dbus"[\ ,]* ]] || { echo "Depends names dbus: $depends"; exit 1; }

echo "package: $(basename "$deb")"
dpkg-deb -f "$deb" Package Version Section Priority Maintainer Description
echo "files:"
echo "$files"
echo "Depends: $depends"

if [ "$check_lintian" = --lintian ]; then
  status=0
  lintian --display-info --fail-on error,warning,info "$deb" >"$work/lintian.log" 2>&1 || status=$?
  echo "lintian (exit $status):"
  cat "$work/lintian.log"
  [ "$status" -eq 0 ] || exit 1
fi
