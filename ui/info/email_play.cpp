#include "game/screen_calls.h"

#include "game/data/campaign_block.h"
#include "ui/info/save_load_menu.h"

// The user-handle checks arrive with multiplayer; until then every local
// user may play.
bool CheckEmailUsers(int32_t) {
    return true;
}

// The saved-games menu in e-mail mode holds the player until the turn is
// saved (or the window is closed, or saving keeps failing); the loop ends
// either way, so a turn is never played on for the other side here.
bool ForceEmailSave() {
    if (gMultiplayMode != 1) return false;
    SaveLoadMenu(0, 1, 1);
    return true;
}
