#include "ui/command/map_overlays.h"

// The overlay lists arrive with the map drawing; until then nothing is kept.
int32_t AddMapLine(int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 1;
}
void ClearMapLines() {}
void HighlightTarget(int32_t, int32_t) {}
