#include "ui/info/email_play.h"

#include <cstring>

#include "engine/ask_text.h"
#include "engine/display.h"
#include "engine/popup_panel.h"
#include "game/data/campaign_block.h"
#include "game/save/turn_seal.h"
#include "ui/kit/map_messages.h"
#include "game/save/handle_seal.h"
#include "ui/info/multiplayer_menu.h"
#include "game/save/player_handles.h"
#include "ui/info/save_load_menu.h"
#include "ui/map/map_effects.h"

namespace {
bool HasHandle(int32_t side) {
    return gPlayerHandles[side].keyName[0] != 0;
}

constexpr int32_t kPhraseChars = 128;

bool Ask(const char* prompt, std::string* phrase) {
    char typed[kPhraseChars] = {};
    const bool got = AskText(prompt, typed, nullptr, kPhraseChars, kAskTextHidden);
    phrase->assign(typed);
    WipeSecret(typed, sizeof typed);
    return got;
}
} // namespace

bool AskEmailPassPhrase(std::string* phrase) {
    return Ask("Pass phrase of this e-mail game:", phrase);
}

bool AskSwitchEmailGame(const char* what) {
    ShowMessageBox(what, "Load e-mail turn");
    return AskYesNoAlways("Take up this e-mail game on this computer?");
}

bool AgreeEmailPassPhrase() {
    std::string first, second;
    bool ok = Ask("Pass phrase agreed with the other player:", &first) &&
              Ask("Type the pass phrase again:", &second);
    if (ok && first != second) {
        ShowMessageBox("The two pass phrases differ: the game was not started.", "Email multi-play");
        ok = false;
    }
    ok = ok && StartEmailGame(first);
    WipeSecret(first.data(), first.size());
    WipeSecret(second.data(), second.size());
    return ok;
}

bool LocalUserMayPlay(int32_t side) {
    if (side < 0 || side > 1) return false;
    UserHandle bound = gPlayerHandles[side];
    TerminateHandleNames(bound);
    // The names and numbers are in the clear in the file and the save: the
    // seal, made with a key that neither holds, is what tells users apart.
    if (!SealMatches(LocalUserKey(), side, bound, gCampaignBlock.emailSeal[side])) return false;
    for (const UserHandle& h : gLocalUserHandles)
        if (std::strncmp(h.keyName, bound.keyName, sizeof h.keyName) == 0 && h.id == bound.id) return true;
    return false;
}

bool CheckEmailUsers(int32_t side) {
    if (side < 0 || side > 1) return true;
    if (gMultiplayMode == 1 && !HasHandle(side)) MultiPlayerMenu(side, 1);
    if (gMultiplayMode != 1) return true;
    if (HasHandle(side)) LoadUserHandles();
    if (!HasHandle(side) || LocalUserMayPlay(side)) {
        if (BeginEmailTurn()) return true;
        // Not noted, the turn could be loaded and played again here.
        ShowMessageBox("This turn cannot be played: the settings file could not note it. "
                       "Make the settings file writable and load the turn again.",
                       "Email multi-play");
        return false;
    }
    ShowMessage(0, "The users on this system are not authorized to load this saved game.%4472@");
    PauseFor(5000);
    ClosePanel(2);
    return false;
}

// The saved-games menu in e-mail mode holds the player until the turn is
// saved (or the window is closed, or saving keeps failing); the loop ends
// either way, so a turn is never played on for the other side here.
bool ForceEmailSave() {
    if (gMultiplayMode != 1) return false;
    SaveLoadMenu(0, 1, 1);
    return true;
}
