#!/usr/bin/env bash
# fuzz.sh NAME SECONDS [libFuzzer options...]: builds the fuzz target NAME (script, quote,
# playlist, defaults, tags) with clang, libFuzzer and the address and undefined-behaviour
# sanitizers, and fuzzes it for SECONDS from its seed corpus (fuzz/corpus/NAME), with its
# dictionary (fuzz/NAME.dict) where it has one. Inputs that reach new code gather in
# build/fuzz/corpus/NAME; a finding is written to build/fuzz/findings/NAME/ and ends the run
# with a failure.
# fuzz.sh --replay: builds every target and runs each input of every seed corpus once, within a
# minute in all (the regression run that CI does).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(script quote playlist defaults tags)
dir="$root/build/fuzz"

usage() {
  echo "usage: $0 NAME SECONDS [libFuzzer options...] | $0 --replay" >&2
  echo "NAME: ${targets[*]}" >&2
  exit 2
}
[ $# -ge 1 ] || usage

"$root/scripts/setup.sh"
export CC=clang CXX=clang++
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The playlist and defaults targets write files for every input: on a tmpfs the fsync of each
# atomic replacement costs nothing. libFuzzer ends without removing the targets' temporary
# folders, so they live in one of ours.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
TMPDIR=$(mktemp -d "${TMPDIR:-/tmp}/kelo-fuzz.XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# Debug keeps assertions on; -O1 keeps the fuzzing fast.
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKELO_FUZZ=ON -DKELO_WERROR=ON -DKELO_BUILD_TESTS=OFF -DKELO_BUILD_BENCH=OFF >/dev/null

if [ "$1" = --replay ]; then
  cmake --build "$dir" --parallel "${KELO_JOBS:-5}" --target fuzzers
  deadline=$((SECONDS + 60))
  for name in "${targets[@]}"; do
    left=$((deadline - SECONDS))
    if [ "$left" -le 0 ]; then
      echo "fuzz replay: out of time before $name" >&2
      exit 1
    fi
    echo "fuzz replay: $name"
    timeout "$left" "$dir/bin/fuzz-$name" -timeout=10 -rss_limit_mb=2048 \
      "$root/fuzz/corpus/$name"/* 2>"$dir/replay-$name.log" || {
      cat "$dir/replay-$name.log" >&2
      echo "fuzz replay: $name failed" >&2
      exit 1
    }
  done
  exit 0
fi

[ $# -ge 2 ] || usage
name=$1 seconds=$2
shift 2
[[ " ${targets[*]} " == *" $name "* ]] || usage
cmake --build "$dir" --parallel "${KELO_JOBS:-5}" --target "fuzz-$name"
mkdir -p "$dir/corpus/$name" "$dir/findings/$name"
if [ -f "$root/fuzz/$name.dict" ]; then
  set -- -dict="$root/fuzz/$name.dict" "$@"
fi
"$dir/bin/fuzz-$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$dir/findings/$name/" -print_final_stats=1 "$@" \
  "$dir/corpus/$name" "$root/fuzz/corpus/$name"
