#include "ui/start/startup_menu.h"

#include <cstring>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "ui/start/campaign_screen.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/game_random.h"
#include "game/setup/game_reset.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "ui/start/select_campaign_40.h"
#include "ui/start/select_campaign_43.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/player_prefs.h"
#include "ui/map/map_view.h"
#include "game/ai/mandatory_target_file.h"
#include "ui/kit/screen_art.h"
#include "ui/info/multiplayer_menu.h"
#include "game/save/player_handles.h"
#include "ui/info/preferences_menu.h"
#include "ui/info/save_load_menu.h"

namespace {

constexpr int32_t kPickVelmora = 10, kPickKessavar = 11;
constexpr int32_t kHiddenControl = 99;
constexpr int32_t kScreenCode = 4;

struct GameButton {
    int32_t offset; // from the column's first id (50 or 60)
    int32_t plate;
    const char* label;
    const char* help;
};

void AddGameColumn(int32_t firstId, int32_t x, const char* newDefender, const char* newAttacker,
                   const char* defenderHelp, const char* attackerHelp) {
    const GameButton buttons[5] = {
        {0, 110012, newDefender, defenderHelp},
        {1, 110014, newAttacker, attackerHelp},
        {2, 110016, "Multiplayer", "start a multiplayer game"},
        {3, 110018, "Load Saved Game", "continue an existing game"},
        {4, 110020, "Options", "change game settings"},
    };
    for (const GameButton& b : buttons) {
        const int32_t y = 677 + 16 * b.offset;
        DrawPicture(b.plate, x + 16, y + 1);
        AddButtonKey(firstId + b.offset, x, y, kRadioSheet, 0);
        PrintAtLiteral(x + 19, y + 1, b.label);
        ReachOverLabel(firstId + b.offset, b.plate, x + 16, x + 19, b.label);
        SetHelpText(firstId + b.offset, "%s", b.help);
    }
}

void AddGameChoice(int32_t id, int32_t x, int32_t plate, int32_t hotKey, const char* name, const char* help) {
    DrawPicture(plate, x + 16, 662);
    AddButtonKey(id, x, 661, kRadioSheet, hotKey);
    PrintAtLiteral(x + 19, 662, name);
    ReachOverLabel(id, plate, x + 16, x + 19, name);
    SetHelpText(id, "%s", help);
}

void BuildMenu(int32_t lastId) {
    SetFont(&gFontNormal);
    ShowIntroPicture();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    SetFontColor(&gFontNormal, 6);
    PrintAt(3, 754, "%s", "v1.02");
    SetFontColor(&gFontNormal, 4);

    DrawPicture(101160, 902, 742);
    AddButtonKey(ID_ESCAPE, 902, 742, kRadioSheet, 'q');
    PrintAtLiteral(922, 743, "Quit the Game");
    ReachOverLabel(ID_ESCAPE, 101160, 902, 922, "Quit the Game");
    SetHelpText(ID_ESCAPE, "quit to desktop (Q)");
    AddGameChoice(kPickVelmora, 349, 110010, 'v', "Velmora", "Pick Velmora");
    AddGameChoice(kPickKessavar, 497, 110011, 'k', "Kessavar", "Pick Kessavar");

    if (lastId == kPickVelmora || lastId == kPickKessavar) {
        gGameSelect = lastId == kPickVelmora ? 0 : 1;
        LoadSidePrefFiles(gGameSelect);
        SetFont(&gFontThin);
        SetFontColor(&gFontThin, 4);
        if (gGameSelect == 0)
            AddGameColumn(50, 349, "New RAF Campaign", "New Luft. Campaign",
                          "start an RAF Defensive campaign in 1940 or 1941",
                          "start a Luftwaffe Offensive campaign in 1940 or 1941");
        else
            AddGameColumn(60, 497, "New Allied Campaign", "New Axis Campaign",
                          "start an allied offensive campaign in 1943 or 1944",
                          "start an Axis Defensive campaign in 1943 or 1944");
        SetButtonState(lastId, CTRL_STATE_SELECTED, true, 0);
    }
    std::memset(gPlayerHandles, 0, sizeof gPlayerHandles);
    gMultiplayMode = 0;

    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    if (!gFullScreen) AddTextButtonKeyLiteral(kHiddenControl, -500, -500, 1, "");
    gScreenRebuild = 0;
    RefreshScreen();
}

} // namespace

void StartupMenu() {
    gMenuMode = 4;
    {
        // One draw only to move the game's generator on; its value is not used.
        const int32_t dropped = Random(GetTickMs() / 31999);
        (void)dropped;
    }
    LoadMandatoryTargets();
    std::memset(gScenarioFile, 0, 8);

    int32_t lastId = 0;
    bool redraw = true;
    for (;;) {
        if (gLoadRequest) {
            redraw = false;
            gScreenRebuild = 0;
        }
        if (redraw || gScreenRebuild) BuildMenu(lastId);
        redraw = false;
        int32_t id = GetInput(true, true, 1);
        const bool closeBox = gCloseChoice != 0;
        LiveMouse(kScreenCode);
        if (gLoadRequest) {
            id = gGameSelect == 1 ? 63 : 53;
            gLoadRequest = 0;
        }
        // Idle polls leave the column of the chosen game as it is.
        if (id != -1) lastId = id;
        switch (id) {
        case kPickVelmora:
        case kPickKessavar:
            gGameSelect = id == kPickVelmora ? 0 : 1;
            redraw = true;
            break;
        case 50:
        case 51:
            ResetGameData();
            gMultiplayMode = 0;
            SelectCampaign40(id);
            redraw = true;
            break;
        case 60:
        case 61:
            ResetGameData();
            gMultiplayMode = 0;
            SelectCampaign43(id);
            redraw = true;
            break;
        case 52:
        case 62:
            ResetGameData();
            MultiPlayerMenu(1, 0);
            redraw = true;
            break;
        case 53:
        case 63:
            ResetGameData();
            SaveLoadMenu(1, 0, 0);
            redraw = true;
            break;
        case 54:
        case 64:
            // The chosen game's files were read as its buttons were drawn:
            // the screen shows what the next new game will start with.
            ApplyPlayerPrefs(0);
            gPrefs.word[PREF_OWNER] = 2;
            PreferencesMenu(gPrefs);
            redraw = true;
            break;
        case ID_ESCAPE:
            // The quit button leaves at once; the window's close box asks first.
            if (closeBox && !AskYesNo("Quit The Game ?")) {
                redraw = true;
                break;
            }
            return;
        default:
            break;
        }
    }
}
