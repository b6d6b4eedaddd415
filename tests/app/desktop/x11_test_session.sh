# x11_test_session.sh: sourced by the window test scripts with the bin folder in $bin. A work
# folder and the XDG folders in it, the music folder and kelo-music's silent sink, what the test
# starts ended with it, fail and until_true; start_x11 starts Xvfb with openbox on it.
set -euo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# What the test starts ends with it, also when the test is killed outright.
with_test=(setpriv --pdeathsig TERM)
fail() {
  echo "FAIL: $*"
  [ -f "$work/kelo.log" ] && sed 's/^/kelo: /' "$work/kelo.log" | tail -20
  exit 1
}
# until_true <seconds> <command...>: runs the command every 0.1 s until it succeeds.
until_true() {
  local limit=$(($1 * 10))
  shift
  for ((n = 0; n < limit; n++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
export XDG_RUNTIME_DIR=$work/runtime KELO_LIBRARY=$work/music KELO_MUSIC_BIN=$bin/kelo-music
export KELO_MUSIC_SINK=${KELO_MUSIC_SINK:-fakesink sync=true}
mkdir -p "$KELO_LIBRARY" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb on a display it picks itself, with openbox managing it; exports DISPLAY. The server never
# resets: by default it resets whenever its last client leaves, and refuses the clients that
# connect meanwhile (a program starting while a short-lived xprop ends).
start_x11() {
  "${with_test[@]}" Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$work/display" 2>/dev/null &
  pids+=($!)
  until_true 20 test -s "$work/display" || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
  "${with_test[@]}" openbox >/dev/null 2>&1 &
  pids+=($!)
  until_true 20 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    fail "openbox did not start"
}
