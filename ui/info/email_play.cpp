#include "ui/info/email_play.h"

#include "game/data/campaign_block.h"

// The user-handle checks and the forced save arrive with multiplayer; until
// then every local user may play and no e-mail hand-off is made.
bool CheckEmailUsers(int32_t) {
    return true;
}

bool ForceEmailSave() {
    return false;
}
