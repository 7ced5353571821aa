// Drawing the player's eye to a place, a flight or a raid: boxes in the
// overlay box list and the map centred on it. The message services and the
// simulation's reports call these.
#pragma once

#include <cstdint>

// Set around a highlight that should box the flight without its marker
// (bombers arriving over their target).
extern uint8_t gHighlightNoMark;

void HighlightFlight(int32_t flight, int32_t present);
void HighlightRaid(int32_t raid);
void HighlightTarget(int32_t location, int32_t present);
