// Map symbols of the aircraft types.
#pragma once

#include <cstdint>

constexpr int32_t kTypeIconCount = 500;
// Image slot of each aircraft type's map sprite; 0 when none is loaded.
extern int32_t gTypeIconSlot[kTypeIconCount];

// Resolves the map icon of every aircraft type after a database import.
void MapTypeIcons();
// The sprite id of a type's picture number in the current game.
int32_t TypeIconImageId(int32_t type, int32_t picture);
