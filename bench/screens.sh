#!/bin/sh
# Times every menu and list screen of both games, in processor time: one
# rebuild and one frame of each, at the closest and the widest zoom where the
# screen has a map, on the first day's action of each game with its raids
# and flights in the air. Builds nothing: run it after building, with the
# build tree as the first argument (default build-test), optionally the
# rebuilds to time per screen and zoom (default 20), one game (40 or 43) and
# a part of one screen's name.
set -e
build=${1:-build-test}
here=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) ;; *) build=$here/$build ;; esac
[ -x "$build/ksv-bench-screens" ] || { echo "bench/screens.sh: no $build/ksv-bench-screens (build it first)" >&2; exit 2; }
# The games write their daily autosave: into a data folder of the bench's own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dat/save"
for entry in "$build/run/dat"/*; do
    [ "$(basename "$entry")" = save ] || ln -s "$entry" "$work/dat/"
done
# One core, as the targets are set (see bench/map.sh). BENCH_CPU picks it.
pin=
if command -v taskset >/dev/null 2>&1; then pin="taskset -c ${BENCH_CPU:-1}"; fi
cd "$work"
$pin env KSV_PLATFORM=headless KSV_DRIVES= KSV_CONFIG="$work/settings.conf" \
    "$build/ksv-bench-screens" ${2:-20} ${3:-0} ${4:+"$4"}
