// State the campaign and scenario set-ups leave for the rest of the game.
#pragma once

#include <cstdint>

extern int32_t gStartAttackerPoints; // the attacker's points when a scenario started
