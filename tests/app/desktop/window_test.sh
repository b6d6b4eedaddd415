#!/usr/bin/env bash
# window_test.sh <bin-dir>: the device window under Xvfb with openbox, driven with xdotool on a
# private session bus (run inside dbus-run-session), kelo-music playing into a silent sink: the
# key equivalents, the menu tree on a right click, a size preset and Keep on Top.
bin=$1
source "$(dirname "$0")/x11_test_session.sh"

for name in first second; do
  gst-launch-1.0 -q audiotestsrc wave=silence num-buffers=1300 ! audioconvert ! wavenc \
    ! filesink location="$KELO_LIBRARY/$name.wav" >/dev/null
done

# What the screen shows: snapshots of the pages, to tell them apart in the window.
for page in locked home more playing; do
  case $page in
  locked) options=(--locked) ;;
  home) options=() ;;
  more) options=(--nav more) ;;
  playing) options=(--demo-track) ;; # home with a song under way
  esac
  # One more try where a loaded machine fails a render; the snapshot's own tests cover it.
  for _ in 1 2; do
    QT_QPA_PLATFORM=offscreen "$bin/kelo" --snapshot "$work/$page.png" "${options[@]}" \
      >"$work/snapshot.log" 2>&1 && break
  done
  [ -s "$work/$page.png" ] || fail "no snapshot of $page: $(cat "$work/snapshot.log")"
done
rm -f "$XDG_CONFIG_HOME/kelo/defaults.json"
pages=(locked="$work/locked.png" home="$work/home.png" more="$work/more.png"
  playing="$work/playing.png")
shown() { "$bin/window_probe" "$wid" "${pages[@]}" 2>/dev/null | cut -d' ' -f1; }
shows() { [ "$(shown)" = "$1" ]; }
# expect_page <page> <what> [seconds]
expect_page() {
  until_true "${3:-10}" shows "$1" ||
    fail "$2: shows $("$bin/window_probe" "$wid" "${pages[@]}"), not $1"
}

start_x11

unset QT_QPA_PLATFORM
"${with_test[@]}" "$bin/kelo" >"$work/kelo.log" 2>&1 &
kelo=$!
pids+=($kelo)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelo HD$' | head -1) ||
  fail "no window"
geometry() { xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width/{w=$2} /Height/{h=$2} END{print x, y, w, h}'; }
read -r x0 y0 w0 h0 < <(geometry)
[ "$w0 $h0" = "300 590" ] || fail "window is $w0 x $h0"
until_true 10 xdotool windowactivate --sync "$wid" || fail "window cannot take the focus"
expect_page locked "at start"

xdotool key --window "$wid" Return
expect_page home "Return unlocks"
# "more" is the home menu's last row.
xdotool mousemove --window "$wid" 80 425 click 1
expect_page more "a click on more"
xdotool key --window "$wid" Escape
expect_page home "Escape goes back"
xdotool mousemove --window "$wid" 80 425 click 1
expect_page more "a click on more again"
xdotool key --window "$wid" ctrl+1
expect_page home "Ctrl+1 goes home"

status() {
  dbus-send --session --print-reply=literal --reply-timeout=2000 \
    --dest=org.mpris.MediaPlayer2.kelo /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player \
    string:PlaybackStatus 2>/dev/null | sed 's/^ *variant *//'
}
playing_is() { [ "$(status)" = "$1" ]; }
xdotool key --window "$wid" space
until_true 30 playing_is Playing || fail "Space did not start kelo-music (status: $(status))"
# The player model learns of the playing state from its next poll, twice a second; home then
# shows the song under way, and Space pauses it rather than starting another.
expect_page playing "home once kelo-music plays" 30
xdotool key --window "$wid" space
until_true 15 playing_is Paused || fail "Space did not pause (status: $(status))"

# The menu tree from a right click on the device, walked with the keyboard one key at a time;
# Right waits for its submenu to open.
popups() { xdotool search --onlyvisible --pid "$kelo" 2>/dev/null | wc -l; }
more_popups_than() { [ "$(popups)" -gt "$1" ]; }
menu() {
  local before
  before=$(popups)
  xdotool mousemove --window "$wid" 150 300 click 3
  until_true 10 more_popups_than "$before" || fail "a right click opened no menu"
  # The pointer leaves the menu, so that only the keys choose.
  xdotool mousemove 2 2
  for key in "$@"; do
    before=$(popups)
    xdotool key "$key"
    if [ "$key" = Right ]; then
      until_true 10 more_popups_than "$before" || fail "no submenu opened"
    else
      sleep 0.3
    fi
  done
}
viewable() { xwininfo -id "$wid" 2>/dev/null | grep -q IsViewable; }

# Look, Size, Large.
menu Down Down Down Right Down Down Right Down Down Return
expected_size() { [ "$(geometry)" = "$x0 $y0 375 738" ]; }
until_true 10 expected_size || fail "Large: window at $(geometry), not $x0 $y0 375 738"
grep -q '"scale": *1.25' "$XDG_CONFIG_HOME/kelo/defaults.json" || fail "Large stored no 1.25"

# Window, Keep on Top, twice.
above() { xprop -id "$wid" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
not_above() { viewable && ! above; }
menu Down Down Down Down Right Down Down Return
until_true 10 above || fail "Keep on Top: $(xprop -id "$wid" _NET_WM_STATE)"
menu Down Down Down Down Right Down Down Return
until_true 10 not_above || fail "Keep on Top again: $(xprop -id "$wid" _NET_WM_STATE)"
sleep 0.5
viewable || fail "the window is gone"

# The window goes with the press, so sending the release may fail.
xdotool key --window "$wid" ctrl+q 2>/dev/null || true
for _ in $(seq 100); do kill -0 "$kelo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kelo" 2>/dev/null && fail "Ctrl+Q did not quit"
wait "$kelo" || fail "kelo ended with status $?"
echo "window test passed"
