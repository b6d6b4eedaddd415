#!/usr/bin/env bash
# Installs every Debian package that building, running, testing, benchmarking, fuzzing and
# packaging Kelo HD need.
# Does nothing when all of them are present; uses sudo when not run as root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache
  # fuzzing: clang with libFuzzer and the sanitizer runtimes
  clang libclang-rt-14-dev
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-l10n-tools
  qt6-multimedia-dev libqt6multimedia6 qt6-qpa-plugins qt6-wayland qt6-svg-dev libqt6svg6
  libgl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev libxcb-shape0-dev libxcb-xinput-dev
  qt6-base-private-dev
  qml6-module-qtquick qml6-module-qtquick-shapes qml6-module-qtquick-window
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick-layouts
  qml6-module-qtquick-controls qml6-module-qtquick-templates
  # Qt's own translations: the key names in the menus' key hints, in the user's language
  qt6-translations-l10n
  # text, tags, cache
  libicu-dev libtag1-dev libsqlite3-dev
  # playback
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # fonts
  fonts-inter fonts-dejavu-core
  # symbol images
  bootstrap-icons
  # tests and benchmarks: private session buses (dbus-run-session, dbus-send, dbus-monitor, gdbus),
  # a display, kill and the tools the scripts use beyond the base system
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  dbus dbus-bin dbus-daemon libglib2.0-bin xvfb xauth python3 procps
  # window tests: a window manager, synthesized input, window properties, screenshots, an X11
  # compositing manager and a headless Wayland compositor
  openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick picom weston
  # every screen's snapshot at a frozen wall clock (scripts/snapshot-screens.sh)
  faketime
  # a second MPRIS2 player beside kelo-music
  mpv mpv-mpris
  # screen-reader tests: the accessibility bus and its Python bindings
  at-spi2-core python3-pyatspi
  # the icon's PNG sizes, drawn from its SVG at build time
  librsvg2-bin
  # install and package tests: the desktop entry's and the metainfo's validators, the man pages'
  # renderer, the Debian package's tools (cpack's dependency step needs file) and its checker
  desktop-file-utils appstream man-db dpkg-dev file lintian
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -q
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
