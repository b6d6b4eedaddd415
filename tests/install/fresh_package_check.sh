#!/usr/bin/env bash
# fresh_package_check.sh: the Debian package on a new user's machine. Run as root on a minimal
# Debian 12 system (a debootstrap chroot, for instance) from a clone of the repository: builds the
# package as the README says, takes the system back to the packages it had before, installs the
# package with apt-get (which must bring everything the programs need), then uses it: a snapshot,
# the self-test, kelo-music playing a FLAC, an MP3, an Ogg Vorbis and an Opus file into a silent
# sink (followed through MPRIS), the window on an X display. Last, apt-get remove --purge, and
# nothing of the package may be left. Prints what it checks; exits non-zero at the first failure.
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "fresh_package_check: needs root (it installs packages)" >&2; exit 2; }
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /var/tmp/kelo-fresh-check.XXXXXX)
export DEBIAN_FRONTEND=noninteractive
apt=(apt-get -o DPkg::Lock::Timeout=900 -y -q)
started=$SECONDS
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

step() { echo "== $* ($((SECONDS - started)) s)"; }
fail() { echo "FAILED: $*"; exit 1; }
installed_packages() { dpkg-query -W -f '${db:Status-Status} ${Package}\n' | awk '$1 == "installed" { print $2 }' | sort; }

step "the system before: $(installed_packages | wc -l) packages"
installed_packages >"$work/before"

step "set-up and the package build"
"$source/scripts/setup.sh" >"$work/setup.log" 2>&1 || { tail -40 "$work/setup.log"; fail "set-up"; }
build=$work/build
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELO_BUILD_TESTS=OFF \
  -DKELO_BUILD_BENCH=OFF >"$work/build.log" 2>&1 &&
  cmake --build "$build" >>"$work/build.log" 2>&1 &&
  (cd "$build" && cpack -G DEB) >>"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "build"; }
debs=("$build"/kelo-hd_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one package, found ${debs[*]}"
deb=$work/$(basename "${debs[0]}")
cp "${debs[0]}" "$deb"
dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' >"$work/package-files"
echo "built $(basename "$deb"): $(wc -l <"$work/package-files") files"

# Four short songs, tagged, made while GStreamer's encoders are here.
step "four songs: FLAC, MP3, Ogg Vorbis, Opus"
music=$work/music
mkdir -p "$music"
song() { # file title encoder...
  local file=$1 title=$2
  shift 2
  gst-launch-1.0 -q audiotestsrc num-buffers=200 samplesperbuffer=1000 wave=sine volume=0.1 ! \
    audio/x-raw,rate=48000,channels=2 ! audioconvert ! \
    taginject "tags=\"title=\\\"$title\\\",artist=\\\"Fresh\\\",album=\\\"Check\\\"\"" ! "$@" \
    ! filesink location="$music/$file"
}
song 1.flac "Song in FLAC" flacenc
song 2.mp3 "Song in MP3" lamemp3enc ! xingmux ! id3v2mux
song 3.ogg "Song in Vorbis" vorbisenc ! oggmux
song 4.opus "Song in Opus" opusenc ! oggmux
ls -l "$music"

step "back to the packages of the system before"
comm -13 "$work/before" <(installed_packages) >"$work/added"
echo "removing $(wc -l <"$work/added") packages that set-up brought"
xargs -a "$work/added" "${apt[@]}" purge >"$work/purge.log" 2>&1 || {
  tail -20 "$work/purge.log"
  fail "purge"
}
"${apt[@]}" autoremove --purge >>"$work/purge.log" 2>&1
[ "$(installed_packages)" = "$(cat "$work/before")" ] || {
  diff "$work/before" <(installed_packages) || true
  fail "the system is not back to its packages"
}

step "apt-get install ./$(basename "$deb")"
(cd "$work" && "${apt[@]}" --no-install-recommends install "./$(basename "$deb")") \
  >"$work/install.log" 2>&1 || { tail -40 "$work/install.log"; fail "install"; }
comm -13 "$work/before" <(installed_packages) >"$work/pulled"
echo "pulled $(wc -l <"$work/pulled") packages: $(tr '\n' ' ' <"$work/pulled")"
for path in /usr/bin/kelo /usr/bin/kelo-music /usr/share/man/man1/kelo.1.gz \
    /usr/share/doc/kelo-hd/copyright; do
  [ -e "$path" ] || fail "$path is not installed"
done

# The programs run as a user would, with their own home.
home=$work/home
mkdir -p "$home"
as_user=(env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_CONFIG_HOME="$home/.config"
  XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" KELO_LIBRARY="$music"
  "KELO_MUSIC_SINK=fakesink sync=true")

step "kelo --snapshot"
out=$(cd "$work" && "${as_user[@]}" kelo --snapshot shot.png --nav music 2>"$work/snapshot.err") ||
  { cat "$work/snapshot.err"; fail "kelo --snapshot ended with $?"; }
echo "$out"
[ "$out" = "wrote shot.png" ] || fail "kelo --snapshot printed: $out"
# The PNG signature, then the IHDR's width and height.
header=$(od -An -tx1 -N24 "$work/shot.png" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] || fail "shot.png is no PNG"
[ "$((16#${header:32:8})) x $((16#${header:40:8}))" = "600 x 1180" ] ||
  fail "shot.png is $((16#${header:32:8})) x $((16#${header:40:8}))"
echo "shot.png: 600 x 1180, $(stat -c %s "$work/shot.png") bytes"
echo "snapshot-png-base64: $(base64 -w0 "$work/shot.png")"

step "kelo --selftest-music"
# The self-test asks the player that runs; it starts none.
out=$("${as_user[@]}" dbus-run-session -- sh -c 'kelo-music 2>/dev/null & music=$!
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.mpris.MediaPlayer2.kelo 2>/dev/null |
      grep -q true && break
    sleep 0.1
  done
  kelo --selftest-music; status=$?
  kill $music; exit $status' 2>"$work/selftest.err") ||
  { cat "$work/selftest.err"; fail "the self-test ended with $?"; }
echo "$out"
grep -qx 'library: ready songs: 4 playlists: 0 artists: 1 albums: 1 genres: 0' <<<"$out" ||
  fail "the self-test did not read the four songs"
grep -qx 'music: stopped vol [0-9]* track: -' <<<"$out" || fail "kelo-music did not answer"

step "kelo-music plays each format"
cat >"$work/play.sh" <<'EOF'
set -eu
mpris() { # interface property
  dbus-send --session --print-reply=literal --reply-timeout=5000 \
    --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1"
}
call() { # method arguments...
  local method=$1
  shift
  dbus-send --session --print-reply --reply-timeout=5000 --dest=org.mpris.MediaPlayer2.kelo \
    /org/mpris/MediaPlayer2 "org.mpris.MediaPlayer2.Player.$method" "$@" >/dev/null
}
kelo-music 2>"$1/kelo-music.err" &
music=$!
for _ in $(seq 300); do mpris PlaybackStatus >/dev/null 2>&1 && break; sleep 0.1; done
field() { grep "$1" <<<"$metadata" | sed 's/.*variant *\(int64 \)*//; s/ *)* *$//'; }
for song in "1.flac:Song in FLAC" "2.mp3:Song in MP3" "3.ogg:Song in Vorbis" "4.opus:Song in Opus"; do
  file=${song%%:*} title=${song#*:}
  uri=file://$1/music/$file
  call OpenUri "string:$uri"
  played=
  for _ in $(seq 300); do
    status=$(mpris PlaybackStatus | awk '{ print $NF }')
    metadata=$(mpris Metadata)
    position=$(mpris Position | awk '{ print $NF }')
    if [ "$status" = Playing ] && [ "$(field xesam:url)" = "$uri" ] &&
        [ "$(field xesam:title)" = "$title" ] && [ "$position" -gt 500000 ]; then
      played=yes
      break
    fi
    sleep 0.1
  done
  [ -n "$played" ] || {
    echo "$file: not played (status $status, position $position, metadata $metadata)"
    exit 1
  }
  # The songs last 4.17 s.
  length=$(field mpris:length)
  [ "$length" -gt 4000000 ] && [ "$length" -lt 4400000 ] || { echo "$file: length $length us"; exit 1; }
  echo "$file: Playing \"$(field xesam:title)\", $length us long, at $position us"
done
dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.kelo \
  /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Quit
wait "$music"
EOF
"${as_user[@]}" dbus-run-session -- bash "$work/play.sh" "$work" ||
  { cat "$work/kelo-music.err"; fail "kelo-music did not play every format"; }
if [ -s "$work/kelo-music.err" ]; then
  echo "kelo-music wrote to standard error:"
  cat "$work/kelo-music.err"
fi

# The window needs a display, which is no run-time need of the package: it comes after the rest.
step "the window on an X display"
"${apt[@]}" --no-install-recommends install xvfb x11-utils >"$work/xvfb.log" 2>&1 ||
  { tail -20 "$work/xvfb.log"; fail "installing Xvfb"; }
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(cat "$work/display")
"${as_user[@]}" DISPLAY="$display" dbus-run-session -- kelo 2>"$work/window.err" &
pids+=($!)
shown=
for _ in $(seq 300); do
  if DISPLAY=$display xwininfo -root -tree | grep -q '"Kelo HD"'; then shown=yes; break; fi
  sleep 0.1
done
[ -n "$shown" ] || { cat "$work/window.err"; fail "no window named Kelo HD"; }
echo "window: $(DISPLAY=$display xwininfo -root -tree | grep '"Kelo HD"' | head -1 | sed 's/^ *//')"
for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
wait 2>/dev/null || true
pids=()
"${apt[@]}" purge xvfb x11-utils >/dev/null 2>&1

step "apt-get remove --purge kelo-hd"
"${apt[@]}" remove --purge kelo-hd >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "remove"; }
! dpkg-query -W kelo-hd >/dev/null 2>&1 || fail "dpkg still knows kelo-hd"
left=()
while read -r path; do [ -e "$path" ] && left+=("$path"); done <"$work/package-files"
[ -e /usr/share/doc/kelo-hd ] && left+=(/usr/share/doc/kelo-hd)
[ ${#left[@]} -eq 0 ] || fail "left behind: ${left[*]}"
strays=$(find / -xdev \( -path "$source" -o -path "$work" -o -path /proc -o -path /var/cache/apt \
  -o -path /var/lib/apt/lists \) -prune -o -iname '*kelo*' -print)
[ -z "$strays" ] || fail "files named after kelo outside the sources: $strays"
"${apt[@]}" autoremove --purge >/dev/null 2>&1
[ "$(installed_packages)" = "$(cat "$work/before")" ] || {
  diff "$work/before" <(installed_packages) || true
  fail "autoremove did not take the system back to its packages"
}
echo "nothing of kelo-hd is left; the system has its packages of before again"
step "fresh package check passed"
