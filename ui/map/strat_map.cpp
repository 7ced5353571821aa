#include "ui/map/strat_map.h"

#include <cstring>

#include "engine/engine.h"
#include "game/data/game_select.h"
#include "ui/map/map_icons.h"

namespace {
constexpr int32_t kMapArtBases40[8] = {20000, 21000, 22000, 23000, 30000, 31000, 32000, 33000};
constexpr int32_t kMapArtPerBase = 1024;
constexpr int32_t kOverviewMapImage = 106000;
} // namespace

// The map art arrives with the strategic map.
void InitStratMap() {}

// The overview map arrives with the strategic map; it holds no surfaces yet.
void ReleaseStratMapSurfaces() {}

void ResetStratMap() {
    // The map tiles, icon sheets and selections arrive with the strategic
    // map; what is loaded by id is freed here already.
    if (gGameSelect == 0)
        for (int32_t base : kMapArtBases40)
            for (int32_t i = 0; i < kMapArtPerBase; i++)
                FreeImage(base + i, true);
    FreeImage(kOverviewMapImage, true);
    std::memset(gTypeIconSlot, 0, sizeof gTypeIconSlot);
    ReleaseStratMapSurfaces();
}
