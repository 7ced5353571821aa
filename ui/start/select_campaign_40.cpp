#include "ui/start/select_campaign_40.h"

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "ui/start/campaign_screen.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/loading_screen.h"
#include "ui/map/map_view.h"
#include "ui/kit/screen_art.h"
#include "ui/map/strat_map.h"
#include "ui/kit/player_prefs.h"

namespace {

// The German side is the attacker and stands at the top.
constexpr int32_t kTopSide = 0;

constexpr CampaignRow kRows[8] = {
    {31, "Velmora, one day campaign", "play a one day 1940 campaign"},
    {32, "Velmora, one week campaign", "play a one week 1940 campaign"},
    {33, "Velmora, one month campaign", "play a one month 1940 campaign"},
    {34, "Velmora, full campaign", "play a full length 1940 campaign"},
    {41, "VEL 1941, one day campaign", "play a one day 1941 campaign"},
    {42, "VEL 1941, one week campaign", "play a one week 1941 campaign"},
    {43, "VEL 1941, one month campaign", "play a one month 1941 campaign"},
    {44, "VEL 1941, full campaign", "play a full length 1941 campaign"},
};
constexpr const char* kLengthFiles[4] = {"day.txt", "week.txt", "month.txt", "full.txt"};

void BuildScreen(int32_t year) {
    BeginCampaignScreen(114500);
    const int32_t selected = year == 40 ? gDay + 31 : year == 41 ? gDay + 41 : 0;
    AddCampaignRows(kRows, 8, selected);
    AddSideButtons(
        gControlMode, kTopSide,
        {"A human player will command the German forces", "The computer will command the German forces"},
        {"A human player will command the British forces", "The computer will command the British forces"});
    AddExitButton();
    if (year != 0) {
        AddStartButton(581);
        char name[16];
        Sprintf(name, "%d%s", year, kLengthFiles[gDay >= 0 && gDay <= 3 ? gDay : 3]);
        ShowDescription(name);
    }
    RefreshScreen();
}

// The year of the chosen row, 0 until one is chosen.
int32_t gChosenYear = 0;

void Build() {
    BuildScreen(gChosenYear);
}

bool Press(int32_t id) {
    if (id >= 31 && id <= 34) {
        gChosenYear = 40;
        gDay = int16_t(id - 31);
    } else if (id >= 41 && id <= 44) {
        gChosenYear = 41;
        gDay = int16_t(id - 41);
    } else if (id == kStartGameId && gChosenYear != 0) {
        if (gChosenYear == 40)
            StartNewGame(LoadScenarioData40, SetupCampaign40);
        else
            StartNewGame(LoadScenarioData41, SetupCampaign41);
        return true;
    }
    return false;
}

} // namespace

void SelectCampaign40(int32_t entry) {
    gDataSet43 = 0;
    if (entry == 50)
        EnterNewGameScreen(0, 0);
    else
        EnterNewGameScreen(entry == 3 ? 2 : 1, 1);
    ResetGameData();
    gChosenYear = 0;
    RunNewGameScreen(kTopSide, Build, Press);
}
