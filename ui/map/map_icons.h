// Map symbols of the aircraft types and of the flights.
#pragma once

#include <cstdint>
#include "game/screen_calls.h"

constexpr int32_t kTypeIconCount = 500;
// Image slot of each aircraft type's map sprite; 0 when none is loaded.
extern int32_t gTypeIconSlot[kTypeIconCount];

struct FlightSprite {
    int32_t imageId; // -1 none
    int32_t slot;
    int32_t heading; // heading and zoom the symbol was prepared for
    int32_t zoom;
    int32_t rotation; // 0, 90, 180 or 270
};
constexpr int32_t kFlightSprites = 1000;
extern FlightSprite gFlightSprite[kFlightSprites];

// The sprite id of a type's picture number in the current game.
int32_t TypeIconImageId(int32_t type, int32_t picture);
// Chooses a flight's symbol from its heading, aircraft type and the roundel preference.
void SelectFlightSprite(int32_t flight);
// Chooses the symbols again for one flight, or for all flights in use (-1).
void UpdateFlightSprites(int32_t flight);
