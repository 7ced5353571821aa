// The strategic map view: zoom, picking state and the cached picture.
#pragma once

#include <cstdint>

extern uint32_t gMapScale;      // zoom in units of 1/4000
extern uint32_t gMapCacheKey;   // -1 makes the next map draw render afresh
extern uint8_t gMapPickEnabled; // 1 while map clicks may pick places
extern uint32_t gPickListMode;  // 98 picks a destination for flak
extern uint32_t gPanelMode;     // the information panel's display mode; 3 holds the hourly recount
extern uint32_t gMenuMode;      // 0 action, 1 defender planning, 2 briefing, 3 attacker planning, 4 start-up

// The map point under a screen point; both -1 outside the map window.
void ScreenToMap(int32_t screenX, int32_t screenY, int32_t* mapX, int32_t* mapY);
