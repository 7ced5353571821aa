#include "ui/kit/place_click.h"

#include "engine/engine.h"
#include "ui/kit/map_pick.h"
#include "ui/map/map_view.h"

int32_t PlaceUnderMapClick(int32_t side, int32_t mapX, int32_t mapY) {
    // The frame took the click; the pick looks at it again on the screen.
    gClickX = MapToWindowX(mapX);
    gClickY = MapToWindowY(mapY);
    gLeftClick = 1;
    MapPickRecord pick{-1, -1, -1, -1, -1, -1};
    const bool picked = PickMapObject(side, &pick, 0, 1);
    gLeftClick = 0;
    gClickX = gClickY = -1;
    return picked ? pick.location : -1;
}
