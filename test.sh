#!/usr/bin/env bash
# Installs what the build needs, builds with warnings as errors and runs every
# test; then runs them again in a build with the address and undefined-behaviour
# sanitizers; then builds the player's optimised game and checks that it plays
# the recorded week of every set-up to the same digests.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)" --timeout 600
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_WERROR=ON -DKSV_SANITIZE=ON
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" --timeout 900
bash tools/build-player.sh build-player
JOBS=$(nproc) tools/autoplay/record-digests build-player | diff -u tests/autoplay/week_digests.inc -
echo "The player's build plays every set-up's week to the recorded digests."
