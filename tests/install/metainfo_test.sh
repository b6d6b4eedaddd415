#!/usr/bin/env bash
# metainfo_test.sh <metainfo> <desktop entry>: the AppStream metainfo passes appstreamcli's
# validation (offline) and describes this program: its file is named after its id, it launches the
# desktop entry, has the entry's name, the project's licence and both programs.
set -euo pipefail
metainfo=$1 entry=$2

report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || {
  echo "$report"
  exit 1
}
echo "$report"

tag() { sed -n "s|^ *<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
fail() { echo "$*"; exit 1; }
id=$(tag id | head -1) # the others name what it replaces
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
[ "$(tag launchable)" = "$(basename "$entry")" ] || fail "it launches $(tag launchable)"
[ "$(tag name)" = "$(sed -n 's/^Name=//p' "$entry")" ] || fail "its name is $(tag name)"
[ "$(tag project_license)" = GPL-3.0-or-later ] || fail "its licence is $(tag project_license)"
[ "$(tag binary | sort | tr '\n' ' ')" = "kelo kelo-music " ] || fail "it provides $(tag binary)"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "it has no content rating"
[ -n "$(tag caption)" ] || fail "its screenshot has no caption"
