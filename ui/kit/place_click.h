// The place under a map click on the screens that pick places: several
// objects under the point open the chooser.
#pragma once

#include <cstdint>

// The place picked at the map point (map units) for the side's view, -1 none.
int32_t PlaceUnderMapClick(int32_t side, int32_t mapX, int32_t mapY);
