#!/usr/bin/env bash
# Installs what the game needs, builds it and its data, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build/run
exec ../kessavar "$@"
