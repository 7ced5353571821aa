#include "ui/map/map_icons.h"

#include <cstring>

#include "engine/engine.h"
#include "game/data/game_select.h"
#include "game/data/plane_types_devices.h"

int32_t gTypeIconSlot[kTypeIconCount];

// Defender types (up to 200) and attacker types use their side's top-view sheet.
int32_t TypeIconImageId(int32_t type, int32_t picture) {
    bool defenderType = type <= 200;
    if (gGameSelect == 1) return picture + (defenderType ? 135001 : 133001);
    return picture + (defenderType ? 137001 : 139001);
}

void MapTypeIcons() {
    std::memset(gTypeIconSlot, 0, sizeof gTypeIconSlot);
    for (int32_t t = 0; t < kTypeIconCount; t++) {
        int32_t slot = FindImage(TypeIconImageId(t, gPlaneType[t].picture));
        gTypeIconSlot[t] = slot > 0 ? slot : 0;
    }
}
