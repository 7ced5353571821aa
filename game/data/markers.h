// Ground markers: bomb damage, fires and target marking at map points.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t kMarkerSlots = 20000;

struct Marker {
    int32_t x, y;
    int16_t location;
    int16_t destruction;
    int16_t fire;
    int16_t damage;
    int16_t marking;
    uint8_t reserved[10];
};
static_assert(offsetof(Marker, marking) == 16);
static_assert(sizeof(Marker) == 28);

extern Marker gMarker[kMarkerSlots];
extern uint32_t gMarkerCount;

int16_t AddMarker(int32_t x, int32_t y);
int16_t FindOrAddMarker(int32_t x, int32_t y);
void RecountMarkers();
// After the marker table was written other than by AddMarker (a reset, a
// load, an import): the recount looks at every slot once again.
void ForgetMarkerTableTop();
void GenerateLocationMarkers(int32_t location);
