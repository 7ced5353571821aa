#include "ui/command/phase_menus.h"

#include "engine/engine.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "ui/map/map_view.h"

uint8_t gAutoPlan;

// The planning, defender and briefing screens arrive with the command
// screens; until then every side plays as the computer does, and the menus
// return at once.
void PlanningMenu() {}
void DefenderMenu() {}
void BriefingMenu() {}

// The action screen's frame loop without the screen: a tick per frame until
// the day is over. The clock runs, as after the player's start button.
void ReactMenu() {
    gMenuMode = 0;
    gPaused = 0;
    for (;;) {
        if (gTimeStepSetting != static_cast<uint16_t>(gTimeStep))
            gTimeStep = static_cast<int16_t>(gTimeStepSetting);
        // A frame waits for the tick's time to come, as the screen's frame does.
        if (!OneMinute()) SleepMs(1);
        if (AllRaidsComplete() || gQuitGame || gLoadRequest) break;
    }
}
