#include "game/ai/flak_moves.h"

#include "game/data/campaign_block.h"

// The placing rules arrive with the computer player.
void AIFlakMove(int32_t budget) {
    if (gYear >= 43) AIFlakMove43(budget);
}

void AIFlakMove43(int32_t) {}
