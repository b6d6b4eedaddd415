#!/usr/bin/env bash
# metainfo_test.sh <metainfo> <desktop entry>: the AppStream metainfo passes appstreamcli's
# validation (offline) and describes this program: its file is named after its id, it launches the
# desktop entry, has the entry's name and comment (in English and German), the project's licence
# and both programs.
set -euo pipefail
metainfo=$1 entry=$2

report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || {
  echo "$report"
  exit 1
}
echo "$report"

# A tag's text, untranslated or (with a language) translated.
tag() {
  if [ $# -gt 1 ]; then
    sed -n "s|^ *<$1 xml:lang=\"$2\">\(.*\)</$1>.*|\1|p" "$metainfo"
  else
    grep -v 'xml:lang=' "$metainfo" | sed -n "s|^ *<$1[^>]*>\(.*\)</$1>.*|\1|p"
  fi
}
entry() { awk -v key="$1=" 'index($0, key) == 1 { print substr($0, length(key) + 1) }' "$entry"; }
fail() { echo "$*"; exit 1; }
id=$(tag id | head -1) # the others name what it replaces
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "the file is not named after its id $id"
[ "$(tag launchable)" = "$(basename "$entry")" ] || fail "it launches $(tag launchable)"
for language in "" de; do
  key=${language:+[$language]}
  [ "$(tag name $language)" = "$(entry "Name$key")" ] || fail "its name$key is $(tag name $language)"
  [ "$(tag summary $language)" = "$(entry "Comment$key")" ] ||
    fail "its summary$key is $(tag summary $language), the entry's comment $(entry "Comment$key")"
done
[ "$(tag project_license)" = GPL-3.0-or-later ] || fail "its licence is $(tag project_license)"
[ "$(tag binary | sort | tr '\n' ' ')" = "kelo kelo-music " ] || fail "it provides $(tag binary)"
grep -q '<content_rating type="oars-1.1"' "$metainfo" || fail "it has no content rating"
[ -n "$(tag caption)" ] || fail "its screenshot has no caption"
[ -n "$(tag caption de)" ] || fail "its screenshot has no German caption"
[ "$(grep -c '<p xml:lang="de">' "$metainfo")" = "$(grep -c '<p>' "$metainfo")" ] ||
  fail "not every paragraph of the description is in German too"
