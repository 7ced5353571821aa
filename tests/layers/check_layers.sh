#!/usr/bin/env bash
# The folders' includes run one way:
#   game   the simulation and the computer player reach the screens only
#          through game/screen_calls.h: no file of game/ includes a header of ui/;
#   base   the map (ui/map) and the screen kit (ui/kit) are what every screen
#          stands on: they include no header of a screen folder;
#   store  the set-ups and the saved games run without a screen (the runner,
#          the e-mail tools): game/setup and game/save include no header of ui/.
#   check_layers.sh SOURCE_DIR game|base|store
set -euo pipefail
root=${1:?source folder}
case ${2:?game or base} in
game)
    folders=("$root/game")
    pattern='ui/'
    why="game/ includes headers of ui/ (declare what it needs in game/screen_calls.h)"
    ;;
base)
    folders=("$root/ui/map" "$root/ui/kit")
    pattern='ui/(planning|action|info|start)/'
    why="the map or the kit includes a screen's header (move what both need into ui/kit)"
    ;;
store)
    folders=("$root/game/setup" "$root/game/save")
    pattern='ui/'
    why="game/setup or game/save includes a screen's header"
    ;;
*)
    echo "unknown check $2" >&2
    exit 2
    ;;
esac
found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*$pattern" "${folders[@]}" || true)
if [ -n "$found" ]; then
    echo "$why:"
    echo "$found"
    exit 1
fi
echo "no include of $pattern in ${folders[*]#$root/}"
