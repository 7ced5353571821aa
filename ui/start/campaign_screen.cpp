#include "ui/start/campaign_screen.h"

#include "ui/kit/screen_kit.h"

#include <algorithm>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/loading_screen.h"
#include "ui/kit/player_prefs.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"

namespace {
constexpr EngRect kListRect{50, 264, 467, 392};
constexpr EngRect kDescriptionRect{50, 450, 467, 670};
} // namespace

bool SideIsHuman(uint16_t mode, int32_t side) {
    return side == 0 ? (mode == 1 || mode == 2) : (mode == 0 || mode == 2);
}

uint16_t ControlModeWithSide(uint16_t mode, int32_t side, bool human) {
    if (mode > 3) return mode;
    bool attacker = SideIsHuman(mode, 0), defender = SideIsHuman(mode, 1);
    (side == 0 ? attacker : defender) = human;
    if (attacker && defender) return 2;
    if (attacker) return 1;
    if (defender) return 0;
    return 3;
}

void AddSideButtons(uint16_t mode, int32_t topSide, const SideButtonTexts& top,
                    const SideButtonTexts& bottom) {
    const int32_t bottomSide = 1 - topSide;
    AddLabelledButton(3, 558, 253, 0, 580, 253, "HUMAN", top.humanHelp);
    AddLabelledButton(4, 558, 268, 0, 580, 268, "COMPUTER", top.computerHelp);
    AddLabelledButton(1, 558, 340, 0, 580, 340, "HUMAN", bottom.humanHelp);
    AddLabelledButton(2, 558, 355, 0, 580, 355, "COMPUTER", bottom.computerHelp);
    SetButtonState(SideIsHuman(mode, topSide) ? 3 : 4, CTRL_STATE_SELECTED, true, 0);
    SetButtonState(SideIsHuman(mode, bottomSide) ? 1 : 2, CTRL_STATE_SELECTED, true, 0);
}

uint16_t PressSideButton(uint16_t mode, int32_t topSide, int32_t id) {
    const int32_t bottomSide = 1 - topSide;
    switch (id) {
    case 1:
        return ControlModeWithSide(mode, bottomSide, true);
    case 2:
        return ControlModeWithSide(mode, bottomSide, false);
    case 3:
        return ControlModeWithSide(mode, topSide, true);
    case 4:
        return ControlModeWithSide(mode, topSide, false);
    default:
        return mode;
    }
}

void BeginCampaignScreen(int32_t mapPicture) {
    // The list keeps its scroll position from pass to pass: the screens
    // reset it on entry only, so a chosen row stays in view.
    CloseListPanes();
    SetFont(&gFontNormal);
    LoadCampaignArt();
    ClearHelpTexts();
    SetFontColor(&gFontNormal, 4);
    ResetButtons(-500, 330, -1, "");
    PrintAtLiteral(145, 235, "SELECT CAMPAIGN");
    PrintAtLiteral(156, 435, "DESCRIPTION");
    DrawPicture(mapPicture, 500, 427);
    if (FindImage(mapPicture) < 1) {
        const char* name = mapPicture == 114000 ? "Ksv_campmap.bmp" : "vel_campmap.bmp";
        PrintAt(510, 440, "The map picture %s is missing or damaged.", name);
        ShowMissingFile(name, "the campaign map is not shown");
    }
}

void AddCampaignRows(const CampaignRow* rows, int32_t count, int32_t selectedId) {
    // The pane keeps its offset while closed between passes; going back to
    // its first visible row would lift the list by that row's inset, and the
    // row under the mouse would no longer be the one just picked.
    const int32_t kept = gListPane[0].scroll;
    if (!OpenListPane(0, kListRect, -1)) return;
    const int32_t h = gCurrentFont ? gCurrentFont->height : 14;
    SetTextColor(6);
    for (int32_t i = 0; i < count; i++) {
        const int32_t k = i + 1;
        const int32_t y = k * h + (k - 7);
        // The button sits on its label's line, so a row scrolled partly out
        // loses its label and button together.
        AddListRadioRow(0, rows[i].id, 0, y, kListRadioSheet, 20, rows[i].label);
        SetHelpText(rows[i].id, "%s", rows[i].help);
    }
    if (selectedId > 0) SetButtonState(selectedId, CTRL_STATE_SELECTED, false, 0);
    ResetListPane(0);
    if (kept > 0) ScrollListPane(0, kept);
    DrawListPanes(false);
    SetTextColor(4);
}

void ShowDescription(const char* fileName) {
    if (!OpenListPane(1, kDescriptionRect, -1)) return;
    if (!ListTextFile(1, fileName, 0)) {
        // Said in the pane itself, which would otherwise stay blank.
        const int32_t h = gCurrentFont ? gCurrentFont->height : 14;
        ListPrint(1, 1, 0, "The description file %s", fileName);
        ListPrintLiteral(1, 1, h, "is missing or damaged.");
        ShowMissingFile(fileName, "the campaign's description is not shown");
    }
    DrawListPane(1, false);
}

void AddExitButton() {
    AddLabelledButton(ID_ESCAPE, 740, 0, 101070, 760, 1, "Exit Screen", "return to the startup menu");
}

void AddStartButton(int32_t startTextX) {
    AddLabelledButton(kStartGameId, 560, 700, 101161, startTextX, 701, "START GAME",
                      "accept these selections and begin game");
}

void EnterNewGameScreen(uint16_t controlMode, int32_t prefsSide) {
    gMenuMode = 1;
    gPaused = 1;
    gContinuousPlay = 0;
    gEndGameReview = 0;
    gTimeStep = 1;
    LoadSidePrefFiles(gGameSelect);
    gControlMode = controlMode;
    ApplyPlayerPrefs(prefsSide);
}

void RunNewGameScreen(int32_t topSide, void (*build)(), bool (*press)(int32_t id)) {
    constexpr int32_t kScreenCode = 15;
    gLastReportFlight = -1;
    gDay = 3;
    ResetListPane(0);
    bool rebuild = true;
    for (;;) {
        if (rebuild) build();
        rebuild = false;
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(kScreenCode);
        if (id == -1) continue;
        rebuild = true;
        if (id >= 1 && id <= 4) {
            gControlMode = PressSideButton(gControlMode, topSide, id);
        } else if (id == ID_ESCAPE) {
            CloseListPanes();
            return;
        } else if (press(id)) {
            return;
        }
    }
}

void StartNewGame(bool (*loadData)(), void (*setup)()) {
    ApplyNewGameAffinity();
    StopStream();
    ShowLoadingScreen(1);
    InitStratMap();
    CloseListPanes();
    LoadNewGameData(loadData);
    setup();
    CloseListPanes();
}
