// The 1940/41 game's "SELECT CAMPAIGN" screen.
#pragma once

#include <cstdint>

// entry 50: a human defender, 51: a human attacker, 3: both human (from the
// multiplayer screen). Returns when the game ends or the player leaves.
void SelectCampaign40(int32_t entry);
