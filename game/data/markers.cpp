#include "game/data/markers.h"

Marker gMarker[kMarkerSlots];
uint32_t gMarkerCount;
