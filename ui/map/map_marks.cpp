#include "ui/map/map_marks.h"

#include "engine/engine.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {
const EngRect* Clip() {
    return gMapClip ? gMapClip : &gMapWindow;
}

void Circle(int32_t mapX, int32_t mapY, int32_t radius, uint32_t colour) {
    DrawCircle(MapToWindowX(mapX), MapToWindowY(mapY), radius, colour, Clip(), nullptr, false);
}

void Marker(int32_t mapX, int32_t mapY, uint32_t outline, uint32_t fill) {
    const int32_t x = MapToWindowX(mapX), y = MapToWindowY(mapY);
    DrawCircle(x, y, 11, outline, Clip(), nullptr, false);
    DrawCircle(x, y, 10, fill, Clip(), nullptr, true);
}

bool IsFlight(int32_t f) {
    return f >= 1 && f < kFlightSlots;
}
} // namespace

void DrawRadarRange(int32_t location) {
    if (location < 1 || !IsLocationIndex(location)) return;
    const Location& l = gLocation[location];
    const int32_t damage = gCurrentSide == 1 ? l.damage : l.reportedDamage;
    if (damage >= 50) return;
    const int32_t device = l.deviceSlot[0];
    if (device < 1 || !IsDeviceIndex(device)) return;
    const Device& d = gDevice[device];
    Circle(gLocationPos[location].x, gLocationPos[location].y, Scale(d.range, GetMapScale()),
           d.penetration < 1500 ? 0xffu : 0xffffffu);
}

void DrawTargetRange(int32_t location) {
    if (location < 1 || !IsLocationIndex(location)) return;
    const int32_t hq = GetLocationCommand(location);
    if (hq < 1 || !IsLocationIndex(hq)) return;
    const int64_t r = int64_t(gLocation[hq].maxTargetRange) * GetMapScale() / 4000;
    if (r < 1 || r > INT32_MAX) return;
    Circle(gLocationPos[location].x, gLocationPos[location].y, int32_t(r), 0xff);
}

void MarkBase(int32_t location) {
    if (location < 1 || !IsLocationIndex(location)) return;
    Marker(gLocationPos[location].x, gLocationPos[location].y, 0, 0xff6666);
}

void MarkPatrolPoint(int32_t flight) {
    if (!IsFlight(flight)) return;
    Marker(gFlight[flight].patrolX, gFlight[flight].patrolY, 0, 0x11aa11);
}

void MarkFlight(int32_t flight) {
    if (!IsFlight(flight)) return;
    Marker(gFlightPos[flight].x, gFlightPos[flight].y, 0xffffff, 0x111177);
}
