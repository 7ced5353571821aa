#include "ui/start/select_campaign_43.h"

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "ui/start/campaign_screen.h"
#include "game/setup/campaign_setups.h"
#include "game/setup/data_set.h"
#include "game/screen_state/game_fonts.h"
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

const ScenarioChoice kScenarioChoice[kScenarioChoices] = {
    {110, 110, "New Game - Introductory 10/43",
     "Start a one day introductory scenario ~ ,Bombing Axis Ball Bearing Factories, 14 October 1943",
     "intro.txt", 43, SetupIntroductory, false},
    {91, 1, "New Game - Campaign 43", "Start a Long Campaign Game, 17 August 1943", "camp_43.txt", 43,
     SetupCampaign43, false},
    {92, 2, "New Game - Campaign 44", "Start a Long Campaign Game, 20 February 1944", "camp_44.txt", 44,
     Campaign44, false},
    {93, 3, "New Game - Jet Age 44", "Start a Hypothetical Long Campaign Game, 20 February 1944",
     "jet_age.txt", 44, SetupJetAge44, false},
    {101, 101, "New Game - Avalanche 8/43", "Start an eight week scenario ~ Italy, 17 August 1943",
     "avalanch.txt", 43, SetupAvalanche, false},
    {102, 102, "New Game - Nachtjagd I 8/43",
     "Start a six week scenario ~ Night Bombing Germany, 22 August 1943", "nachti.txt", 43, SetupNachtjagd1,
     true},
    {103, 103, "New Game - Nachtjagd II 2/44",
     "Start a six week scenario ~ Night Bombing Germany, 16 February 1944", "nachtii.txt", 44,
     SetupNachtjagd2, true},
    {104, 104, "New Game - Big Week 2/44",
     "Start a one week scenario ~ Day Bombing Germany, 20 February 1944", "big_wk.txt", 44, SetupBigWeek,
     false},
    {105, 105, "New Game - Oil Offensive I 6/44",
     "Start a one week scenario ~ Bombing Axis Oil Production, 6 June 1944", "oiloffi.txt", 44,
     SetupOilOffensive1, false},
    {106, 106, "New Game - Oil Offensive II 6/44",
     "Start a six week scenario ~ Bombing Axis Oil Production, 16 June 1944", "oiloffii.txt", 44,
     SetupOilOffensive2, true},
    {107, 107, "New Game - Nachtjagd III 7/44",
     "Start a six week scenario ~ Night Bombing Germany, 16 July 1944", "nachtiii.txt", 44, SetupNachtjagd3,
     true},
    {108, 108, "New Game - Overlord I 5/44", "Start a four month scenario ~ ,France, 1 May 1944",
     "ovrlrdi.txt", 44, SetupOverlord1, false},
    {109, 109, "New Game - Overlord II 6/44", "Start a three month scenario ~ ,France, 4 June 1944",
     "ovrlrdii.txt", 44, SetupOverlord2, false},
};

const ScenarioChoice* ChoiceForRow(int32_t rowId) {
    for (const ScenarioChoice& c : kScenarioChoice)
        if (c.rowId == rowId) return &c;
    return nullptr;
}

const ScenarioChoice* ChoiceForScenario(uint16_t scenarioId) {
    for (const ScenarioChoice& c : kScenarioChoice)
        if (c.scenarioId == scenarioId) return &c;
    return nullptr;
}

namespace {

// The Axis side is the defender and stands at the top.
constexpr int32_t kTopSide = 1;
constexpr int32_t kShortId = 7, kFullId = 8;

void BuildScreen() {
    BeginCampaignScreen(114000);
    CampaignRow rows[kScenarioChoices];
    for (int32_t i = 0; i < kScenarioChoices; i++)
        rows[i] = {kScenarioChoice[i].rowId, kScenarioChoice[i].label, kScenarioChoice[i].help};
    const ScenarioChoice* chosen = ChoiceForScenario(gScenarioId);
    AddCampaignRows(rows, kScenarioChoices, chosen ? chosen->rowId : 0);
    AddSideButtons(
        gControlMode, kTopSide,
        {"A human player will command the Axis forces", "The computer will command the Axis forces"},
        {"A human player will command the Allied forces", "The computer will command the Allied forces"});
    AddExitButton();
    if (chosen) {
        ShowDescription(chosen->description);
        if (chosen->hasShort) {
            AddLabelledButton(kShortId, 70, 700, 101161, 91, 701, "Short Scenario",
                              "play only the first week of this scenario");
            AddLabelledButton(kFullId, 290, 700, 101161, 311, 701, "Full Length Scenario",
                              "play the full length of this scenario");
            SetButtonState(gShortScenario == 1 ? kShortId : kFullId, CTRL_STATE_SELECTED, true, 0);
        }
        AddStartButton(591);
    }
    RefreshScreen();
}

bool Press(int32_t id) {
    if (id == kShortId) {
        gShortScenario = 1;
    } else if (id == kFullId) {
        gShortScenario = 0;
    } else if (const ScenarioChoice* c = ChoiceForRow(id)) {
        gScenarioId = c->scenarioId;
    } else if (id == kStartGameId) {
        const ScenarioChoice* start = ChoiceForScenario(gScenarioId);
        if (!start || gScenarioId < 1) return false;
        if (gMultiplayMode == 1) gPhase = 2;
        StartNewGame(start->database == 43 ? LoadScenarioData43 : LoadScenarioData44, start->setup);
        return true;
    }
    return false;
}

} // namespace

void SelectCampaign43(int32_t entry) {
    gScenarioId = 0;
    gDataSet43 = 1;
    gShortScenario = 0;
    gDailyPlotDone = 0;
    if (entry == 60)
        EnterNewGameScreen(1, 0);
    else
        EnterNewGameScreen(entry == 3 ? 2 : 0, 1);
    ClearRecordTables();
    RunNewGameScreen(kTopSide, BuildScreen, Press);
}
