#include "ui/info/save_load_menu.h"

#include "game/sim/turn_loop.h"

// The screen comes with its own issue; until then it only takes the load
// request a running game left, as the screen will.
void SaveLoadMenu(int32_t, int32_t, int32_t) {
    gLoadRequest = 0;
}
