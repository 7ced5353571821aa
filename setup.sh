#!/usr/bin/env bash
# Installs what the game needs, builds it and its data (not the tests: test.sh
# does that), and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKSV_FAST=ON
cmake --build build --target kessavar kessavar-autoplay ksv_rundata
cd build/run
exec ../kessavar "$@"
