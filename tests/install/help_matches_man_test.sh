#!/usr/bin/env bash
# help_matches_man_test.sh <bin-dir> <source-dir>: each program's --help and its man page tell
# the same options, KELO_ variables and exit statuses, both ways.
set -euo pipefail
bin=$1
source=$2
status=0
# section <text> <title>: the lines of a section, from its title to the next one.
section() { awk -v title="$2" '$0 == title {on = 1; next} /^[^ ]/ {on = 0} on' <<<"$1"; }
compare() { # compare <page> <what> <from help> <from the man page>
  local only_help only_man
  only_help=$(comm -23 <(sort -u <<<"$3") <(sort -u <<<"$4"))
  only_man=$(comm -13 <(sort -u <<<"$3") <(sort -u <<<"$4"))
  [ -z "$only_help" ] || { echo "$1: --help has $2 the man page lacks:" $only_help; status=1; }
  [ -z "$only_man" ] || { echo "$1: the man page has $2 --help lacks:" $only_man; status=1; }
  [ -n "$3" ] || { echo "$1: no $2 found in --help"; status=1; }
}
for program in kelo kelo-music; do
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS "$bin/$program" --help)
  page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$source/data/man/$program.1" 2>/dev/null)
  # Options: the tags of the option lists.
  compare "$program" options \
    "$(section "$help" Options: | grep -oE '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '-{1,2}[a-z-]+')" \
    "$(section "$page" OPTIONS | grep -oE '^ {7}(-[a-z], )?--[a-z-]+' | grep -oE -- '-{1,2}[a-z-]+')"
  compare "$program" "KELO_ variables" \
    "$(section "$help" Environment: | grep -oE '^  KELO_[A-Z_]+' | tr -d ' ')" \
    "$(section "$page" ENVIRONMENT | grep -oE '^ {7}KELO_[A-Z_]+' | tr -d ' ')"
  compare "$program" "exit statuses" \
    "$(section "$help" 'Exit status:' | grep -oE '^  [0-9]+' | tr -d ' ')" \
    "$(section "$page" 'EXIT STATUS' | grep -oE '^ {7}[0-9]+( |$)' | tr -d ' ')"
done
[ "$status" -eq 0 ] && echo "kelo and kelo-music: --help and the man pages agree"
exit "$status"
