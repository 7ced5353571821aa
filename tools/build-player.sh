#!/usr/bin/env bash
# Builds the player's game into BUILD_DIR (default build): optimised at -O3
# with link-time optimisation, and guided by a profile of the campaign runner
# playing a few days of each game, taken in a first pass over the same folder.
#   tools/build-player.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
configure() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_FAST=ON -DKSV_PGO="$1" > /dev/null
}
# A profile left by an older build would not match the sources.
if [ -d "$build" ]; then find "$build" -name '*.gcda' -delete; fi
configure GEN
cmake --build "$build" --target kessavar-autoplay ksv_rundata
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dat/save"
for entry in "$build/run/dat"/*; do
    [ "$(basename "$entry")" = save ] || ln -s "$entry" "$work/dat/"
done
train() {
    (cd "$work" && KSV_DRIVES= KSV_CONFIG="$work/settings.conf" "$build/kessavar-autoplay" "$@" > "$work/out" 2>&1) ||
        { echo "build-player: training run $* failed:" >&2; tail -n 5 "$work/out" >&2; exit 1; }
}
echo "Training the build on a few days of each game"
train Campaign44 --days 3 --step 1 --minimised
train Campaign40-full --days 6 --step 1 --minimised
train Campaign44 --days 1 --step 4
configure USE
cmake --build "$build" --target kessavar kessavar-autoplay ksv_rundata
