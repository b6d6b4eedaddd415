#!/usr/bin/env bash
# man_pages_test.sh <source-dir>: kelo(1) and kelo-music(1) render without a warning, have the
# sections a user looks for, and name every KELO_ variable that their program reads.
set -euo pipefail
source=$1
status=0
for page in kelo kelo-music; do
  file=$source/data/man/$page.1
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$page.1 renders with warnings:"
    echo "$warnings"
    status=1
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$file" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' ENVIRONMENT FILES EXAMPLES \
      'SEE ALSO'; do
    grep -qx "$section" <<<"$text" || { echo "$page.1 has no $section section"; status=1; }
  done
  # kelo-music's sources are src/music; everything else is kelo's.
  if [ "$page" = kelo-music ]; then
    sources=("$source/src/music")
  else
    sources=("$source/src" --exclude-dir=music)
  fi
  variables=$(grep -rhoE '(qEnvironmentVariable|qgetenv|getenv)\("KELO_[A-Z_]+"' "${sources[@]}" |
    grep -oE 'KELO_[A-Z_]+' | sort -u)
  [ -n "$variables" ] || { echo "no KELO_ variable found in the sources of $page"; status=1; }
  for variable in $variables; do
    grep -qE "^ *$variable\b" <<<"$text" || {
      echo "$page.1 does not describe $variable, which $page reads"
      status=1
    }
  done
done
[ "$status" -eq 0 ] && echo "kelo.1 and kelo-music.1: no warnings, every section and variable"
exit "$status"
