#!/usr/bin/env bash
# The simulation and the computer player (game/) reach the screens only
# through game/screen_calls.h: no file of game/ includes a header of ui/.
#   check_layers.sh SOURCE_DIR
set -euo pipefail
root=${1:?source folder}
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\./)*ui/' "$root/game" || true)
if [ -n "$found" ]; then
    echo "game/ includes headers of ui/ (declare what it needs in game/screen_calls.h):"
    echo "$found"
    exit 1
fi
echo "game/ includes no header of ui/"
