#include "game/sim/calendar.h"

#include "game/data/campaign_block.h"
#include "game/data/game_select.h"
#include "game/data/scenario_import.h"

const uint8_t* GetScenarioOptions(int32_t scenarioId) {
    if (gGameSelect == 0) {
        if (gYear == 40) return ScenarioBlockAt(0);
        if (gYear == 41) return ScenarioBlockAt(1);
        return nullptr;
    }
    static const int32_t kIds[13] = {1, 2, 101, 102, 103, 107, 110, 3, 104, 105, 106, 108, 109};
    for (int32_t k = 0; k < 13; ++k)
        if (kIds[k] == scenarioId) return ScenarioBlockAt(k + 2);
    return nullptr;
}
