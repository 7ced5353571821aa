#include "ui/map/map_overlays.h"

MapLine gMapLines[kMapOverlaySlots];
int32_t gMapLineCount = 0;
MapBox gMapBoxes[kMapOverlaySlots];
int32_t gMapBoxCount = 0;
const EngRect* gMapClip = nullptr;
int16_t gHighlightFlight = 0;
int16_t gHighlightLocation = 0;
uint16_t gUnitListType = 0;
uint8_t gShowRadarRanges = 0;
uint8_t gShowUrbanAreas = 0;

namespace {
// Entries from these on have been free since the last clear: a clear stops there. Only the adds
// below write the lists.
int32_t gLinesTaken = kMapOverlaySlots;
int32_t gBoxesTaken = kMapOverlaySlots;

// The first free entry of a list, or -1; the count and the taken mark grow to cover it.
template <typename T, typename Free>
int32_t TakeFree(T* list, int32_t& count, int32_t& taken, Free isFree) {
    for (int32_t i = 0; i < kMapOverlaySlots; i++)
        if (isFree(list[i])) {
            if (i + 1 > count) count = i + 1;
            if (i + 1 > taken) taken = i + 1;
            return i;
        }
    return -1;
}
} // namespace

int32_t AddMapLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
    int32_t i = TakeFree(gMapLines, gMapLineCount, gLinesTaken, [](const MapLine& l) { return l.x1 < 1; });
    if (i < 0) return 0;
    gMapLines[i] = MapLine{x1, y1, x2, y2, uint32_t(colour)};
    return 1;
}

bool AddMapBox(int32_t x, int32_t y, uint32_t colour, int32_t size) {
    int32_t i = TakeFree(gMapBoxes, gMapBoxCount, gBoxesTaken, [](const MapBox& b) { return b.x < 1; });
    if (i < 0) return false;
    gMapBoxes[i] = MapBox{x, y, colour, size};
    return true;
}

void AddMapSpot(int32_t x, int32_t y, uint32_t colour) {
    AddMapBox(x, y, colour, 15);
}

void ClearMapLines() {
    for (int32_t i = 0; i < gLinesTaken; i++)
        gMapLines[i].x1 = 0;
    gLinesTaken = 0;
}
void ClearMapBoxes() {
    for (int32_t i = 0; i < gBoxesTaken; i++)
        gMapBoxes[i].x = 0;
    gBoxesTaken = 0;
}
