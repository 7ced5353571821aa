#include "ui/info/multiplayer_menu.h"

#include <cstring>

#include "app/trace_stack.h"
#include "engine/ask_text.h"
#include "engine/engine.h"
#include "engine/popup_panel.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "game/save/handle_seal.h"
#include "game/save/turn_seal.h"
#include "ui/info/email_play.h"
#include "game/save/player_handles.h"
#include "ui/map/map_frame.h"
#include "ui/kit/screen_kit.h"
#include "ui/start/select_campaign_40.h"
#include "ui/start/select_campaign_43.h"

namespace {

constexpr int32_t kRadioSheet = 101100;
constexpr int32_t kHotSeatId = 1, kEmailId = 2, kStartId = 3, kFirstRowId = 10;
constexpr int32_t kScreenCode = 15;

const char* SideName(int32_t side) {
    if (gGameSelect == 1) return side == 0 ? "Allied" : "Axis";
    return side == 0 ? "Luftwaffe" : "RAF";
}

bool Named(int32_t row) {
    return row >= 0 && gLocalUserHandles[row].displayName[0] != 0;
}

void Build(int32_t side, bool fromCheck, int32_t selected) {
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    LoadPrefsArt();
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAtLiteral(40, 240, "MULTI-PLAYER");
    PrintAtLiteral(40, 260, "Game Type:");
    if (!fromCheck) {
        AddLabelledButton(kHotSeatId, 40, 300, 0, 70, 300, "Hot seat multi-play",
                          "All play takes place on one computer.");
        AddLabelledButton(kEmailId, 40, 320, 0, 70, 320, "Email multi-play", "Two player game by email.");
        AddLabelledButton(kStartId, 40, 725, 0, 70, 725, "Start a multi-player game",
                          "Start a two player game with these settings");
        SetButtonState(gMultiplayMode == 1 ? kEmailId : kHotSeatId, CTRL_STATE_SELECTED, false, 0);
        if (gMultiplayMode == 1 && !Named(selected)) SetButtonState(kStartId, CTRL_STATE_INACTIVE, false, 0);
    }
    PrintAt(40, 360, "Email User Handles: (Set %s player ID)", SideName(side));
    for (int32_t k = 0; k < kLocalUserHandles; ++k) {
        const int32_t y = 380 + 20 * k;
        AddButton(kFirstRowId + k, 40, y, kRadioSheet);
        if (gLocalUserHandles[k].displayName[0])
            PrintAt(60, y, "%s", gLocalUserHandles[k].displayName);
        else
            PrintAtLiteral(60, y, "----- Empty -----");
        SetHelpText(kFirstRowId + k, "Select this email handle, press again to change");
    }
    if (selected >= 0) SetButtonState(kFirstRowId + selected, CTRL_STATE_SELECTED, false, 0);
    AddLabelledButton(ID_ESCAPE, 740, 0, 101070, 760, 1, "Exit Screen", "Exit the multi-player screen");
    RefreshScreen();
}

void AskHandleName(UserHandle& h) {
    ClosePanel(1);
    ClosePanel(2);
    char name[sizeof h.displayName] = {};
    AskText("Enter user Handle:", name, h.displayName, int32_t(sizeof name), 0);
    NameHandle(h, name);
}

} // namespace

void BindHandleToSide(int32_t side, const UserHandle& h) {
    if (side < 0 || side > 1) return;
    gPlayerHandles[side] = h;
    TerminateHandleNames(gPlayerHandles[side]);
    const std::string key = LocalUserKey();
    // Without a kept key the side stays unbound: no seal at all, rather than
    // one no key of this computer will match again.
    if (key.empty())
        std::memset(gCampaignBlock.emailSeal[side], 0, sizeof gCampaignBlock.emailSeal[side]);
    else
        SealHandle(key, side, gPlayerHandles[side], gCampaignBlock.emailSeal[side]);
}

void MultiPlayerMenu(int32_t side, int32_t fromCheck) {
    PushDStack("in MultiPlayerMenu");
    if (side < 0 || side > 1) side = 1;
    LoadUserHandles();
    int32_t selected = -1;
    bool redraw = true;
    for (;;) {
        if (redraw || gRedrawScreen) {
            Build(side, fromCheck != 0, selected);
            redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(kScreenCode);
        if (id == -1) continue;
        redraw = true;
        if (id == kHotSeatId && !fromCheck) {
            gMultiplayMode = 0;
        } else if (id == kEmailId && !fromCheck) {
            gMultiplayMode = 1;
        } else if (id >= kFirstRowId && id < kFirstRowId + kLocalUserHandles) {
            const int32_t row = id - kFirstRowId;
            UserHandle& h = gLocalUserHandles[row];
            if (!h.displayName[0] || row == selected) AskHandleName(h);
            selected = row;
            BindHandleToSide(side, h);
            if (fromCheck && Named(row)) break;
        } else if (id == kStartId && !fromCheck) {
            if (gMultiplayMode == 1 && !Named(selected)) break;
            // Every turn file of the game is sealed with the agreed phrase.
            if (gMultiplayMode == 1 && !AgreeEmailPassPhrase()) continue;
            if (gMultiplayMode != 1) EndEmailGame();
            SaveUserHandles();
            if (gGameSelect == 1)
                SelectCampaign43(3);
            else
                SelectCampaign40(3);
            break;
        } else if (id == ID_ESCAPE) {
            if (!fromCheck || Named(selected)) break;
        }
    }
    SaveUserHandles();
    PopDStack();
}
