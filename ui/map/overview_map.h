// The small overview picture of the whole map in a corner of the map screens.
#pragma once

#include <cstdint>

#include "ui/map/strat_map.h"

void DrawOverviewMap(StratMap* map, int32_t side, int32_t present);
void DrawOverviewFlights(StratMap* map, int32_t side);
// The shown map rectangle's width and height as percentages of the picture's.
void GetOverviewScale(const StratMap* map, int32_t* rx, int32_t* ry);
// true when (x, y) lies on the picture; with act set the main view is centred there.
bool ClickMiniMap(const StratMap* map, int32_t x, int32_t y, int32_t act);
