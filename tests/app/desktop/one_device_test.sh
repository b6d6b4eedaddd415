#!/usr/bin/env bash
# one_device_test.sh <bin-dir>: one device per session, under Xvfb with openbox on a private
# session bus (run inside dbus-run-session). A second kelo brings the first one's window back
# from minimised and to the front, and exits 0, leaving one window; headless runs beside it
# never hand over; the running device answers org.freedesktop.Application.
bin=$1
source "$(dirname "$0")/x11_test_session.sh"
start_x11
unset QT_QPA_PLATFORM

devices() { xdotool search --onlyvisible --name '^Kelo HD$' 2>/dev/null | wc -l; }
"${with_test[@]}" "$bin/kelo" >"$work/kelo.log" 2>&1 &
kelo=$!
pids+=($kelo)
wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Kelo HD$' | head -1) || fail "no window"
until_true 30 gdbus introspect --session --dest org.example.KeloHD \
  --object-path /org/example/KeloHD || fail "the device owns no org.example.KeloHD"
gdbus introspect --session --dest org.example.KeloHD --object-path /org/example/KeloHD |
  grep -q 'interface org.freedesktop.Application' || fail "no org.freedesktop.Application"

# Another window takes the front, and the device is minimised.
xmessage -name other "another window" &
pids+=($!)
other=$(timeout 30 xdotool search --sync --onlyvisible --classname other | head -1) ||
  fail "no other window"
xdotool windowactivate --sync "$other"
xdotool windowminimize --sync "$wid"
hidden() { ! xwininfo -id "$wid" | grep -q IsViewable; }
until_true 10 hidden || fail "the device did not minimise"

# The second kelo hands over and ends.
start=$(date +%s%N)
timeout 60 "$bin/kelo" >"$work/second.log" 2>&1 || fail "the second kelo ended with $?: $(cat "$work/second.log")"
echo "the second kelo ended after $((($(date +%s%N) - start) / 1000000)) ms"
[ -s "$work/second.log" ] && fail "the second kelo said: $(cat "$work/second.log")"
viewable() { xwininfo -id "$wid" | grep -q IsViewable; }
until_true 20 viewable || fail "the device did not come back"
active() { [ "$(xdotool getactivewindow)" = "$wid" ]; }
until_true 20 active || fail "the device is not the active window: $(xdotool getactivewindow)"
[ "$(devices)" = 1 ] || fail "$(devices) device windows"
kill -0 "$kelo" || fail "the first kelo ended"

# Headless runs go beside it and end by themselves.
QT_QPA_PLATFORM=offscreen timeout 60 "$bin/kelo" --snapshot "$work/shot.png" >"$work/shot.log" 2>&1 ||
  fail "the snapshot beside the device failed: $(cat "$work/shot.log")"
[ "$(cat "$work/shot.log")" = "wrote $work/shot.png" ] || fail "snapshot said: $(cat "$work/shot.log")"
timeout 60 "$bin/kelo" --selftest-music >"$work/selftest.log" 2>&1 || fail "the self-test failed"
grep -q '^library: ' "$work/selftest.log" || fail "self-test said: $(cat "$work/selftest.log")"
[ "$(devices)" = 1 ] || fail "$(devices) device windows after the headless runs"

# The device opens no files and has no actions.
if gdbus call --session --dest org.example.KeloHD --object-path /org/example/KeloHD \
    --method org.freedesktop.Application.Open "['file:///x']" '{}' >"$work/open.log" 2>&1; then
  fail "Open was accepted"
fi
grep -q NotSupported "$work/open.log" || fail "Open: $(cat "$work/open.log")"
kill -0 "$kelo" || fail "the first kelo ended"

wmctrl -i -c "$wid"
for _ in $(seq 100); do kill -0 "$kelo" 2>/dev/null || break; sleep 0.1; done
kill -0 "$kelo" 2>/dev/null && fail "closing the window did not quit"
wait "$kelo" || fail "kelo ended with status $?"
echo "one device test passed"
