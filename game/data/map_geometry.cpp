#include "game/data/map_geometry.h"

MapBounds gMapBounds;
