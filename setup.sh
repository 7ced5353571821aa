#!/usr/bin/env bash
# Installs what the game needs, builds it and its data (not the tests: test.sh
# does that), and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
bash tools/build-player.sh build
cd build/run
exec ../kessavar "$@"
