#!/usr/bin/env bash
# Installs what the build needs, builds with warnings as errors and runs every
# test; then runs them again in a build with the address and undefined-behaviour
# sanitizers; then builds the player's optimised game and checks that it plays
# the recorded week of every set-up to the same digests.
#
# The last minutes of a test run are a few long scripted games that leave most
# cores idle, so the next build compiles beside each run at low priority.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cores=$(nproc)
logs=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$logs"' EXIT

# Starts a build in the background at low priority; its output is kept for a
# failure. Sets started to its process.
start_build() {
    local name=$1
    shift
    nice -n 10 "$@" > "$logs/$name" 2>&1 &
    started=$!
}
# Waits for a build that start_build started; shows its output when it failed.
finish_build() {
    local name=$1 pid=$2
    if ! wait "$pid"; then
        cat "$logs/$name"
        echo "test.sh: the $name build failed" >&2
        exit 1
    fi
    tail -n 1 "$logs/$name"
}
build_sanitize() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_WERROR=ON -DKSV_SANITIZE=ON &&
        cmake --build build-sanitize
}
export -f build_sanitize

cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_WERROR=ON
cmake --build build-test
start_build sanitize bash -c build_sanitize
sanitize=$started
ctest --test-dir build-test --output-on-failure -j "$cores" --timeout 600
finish_build sanitize "$sanitize"
start_build player bash tools/build-player.sh build-player
player=$started
ctest --test-dir build-sanitize --output-on-failure -j "$cores" --timeout 900
finish_build player "$player"
JOBS=$cores tools/autoplay/record-digests build-player | diff -u tests/autoplay/week_digests.inc -
echo "The player's build plays every set-up's week to the recorded digests."
