#include "ui/map/map_overlays.h"

#include "engine/engine_maths.h"

int32_t GetHeading(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return WrapAngle(GetBearing(x1, y1, x2, y2) + 90);
}

// These arrive with the map layers and the action screen.
int32_t AddMapLine(int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}
void ClearMapLines() {}
void HighlightTarget(int32_t, int32_t) {}
void ClearMapBoxes() {}
void AddMapSpot(int32_t, int32_t, uint32_t) {}
void DrawMap(int32_t, int32_t, int32_t) {}
void PollInputTick() {}
void SetMessageFont() {}
