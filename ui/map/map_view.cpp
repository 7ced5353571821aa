#include "ui/map/map_view.h"

uint32_t gMapScale = 4000;
uint32_t gMapCacheKey = 0;
uint8_t gMapPickEnabled = 1;
uint32_t gPickListMode = 0;
uint32_t gMenuMode = 0;
uint32_t gPanelMode = 0;

// The map window arrives with the command screens; until then screen and map coincide.
void ScreenToMap(int32_t screenX, int32_t screenY, int32_t* mapX, int32_t* mapY) {
    *mapX = screenX;
    *mapY = screenY;
}
