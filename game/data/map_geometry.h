// Map geometry shared by every rule: distances, raid route lengths and times,
// nearest-airfield searches, airspace and weather zones.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/setup/data_set.h"

struct Raid;

// Scenario map bounds (left, top, right, bottom); a right edge below 1 means the whole map.
struct MapBounds {
    int32_t left, top, right, bottom;
};
static_assert(sizeof(MapBounds) == 16);
extern MapBounds gMapBounds;

constexpr int32_t kOffMapDistance = 99999;
constexpr int32_t kWeatherZones = 6;

// Heading in whole degrees 0..359 from the first point to the second.
int32_t GetHeading(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Inline: the movement asks for millions of distances a day.
// The distance of a sum of squares, rounded; it never falls as the sum grows.
inline int32_t RootOfSquares(uint32_t sum) {
    return static_cast<int32_t>(std::sqrt(static_cast<double>(sum)) + 0.5);
}
// The sum of squares wraps in 32 bits and is read unsigned.
inline uint32_t SumOfSquares(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const uint32_t dx = static_cast<uint32_t>(x2) - static_cast<uint32_t>(x1);
    const uint32_t dy = static_cast<uint32_t>(y2) - static_cast<uint32_t>(y1);
    return dx * dx + dy * dy;
}
inline int32_t MapDistanceRaw(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return RootOfSquares(SumOfSquares(x1, y1, x2, y2));
}
inline int32_t MapDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 < 1 || y1 < 1 || x2 < 1 || y2 < 1) return kOffMapDistance;
    return MapDistanceRaw(x1, y1, x2, y2);
}
int32_t FlightDistance(int16_t a, int16_t b);
// The distance from the point to the nearest raid launched with 40 planes or more whose lead
// flies on the map; 9999 for none.
int32_t DistanceToNearestRaid(int32_t x, int32_t y);
// The lead slots of those raids, ascending, and the same distance over slots so gathered while
// the raids stay as they were.
void GatherNearRaidSlots(std::vector<int16_t>& out);
int32_t DistanceToNearestRaidOf(const std::vector<int16_t>& slots, int32_t x, int32_t y);

// The points a raid flies through in order: form-up, three inbound points,
// initial point, target, exit, three outbound points and home (the shuttle
// base when it has one), each {x, y}.
using RaidRoute = std::array<std::array<int32_t, 2>, 11>;
RaidRoute RaidRoutePoints(const Raid& r);
int32_t RaidRouteLength(int16_t raid);
int16_t CalcRaidAssembly(uint16_t raid);
void CalcOverTargetTime(int16_t raid, uint16_t* hour, uint16_t* minute);

int16_t FindNearestAirfield(int32_t x, int32_t y);
// The slots FindNearestAirfield weighs, in slot order; for a pass that asks
// for the nearest many times while no attacker airfield changes.
std::vector<int16_t> UsableAttackerAirfields();
// FindNearestAirfield over a list UsableAttackerAirfields gave.
int16_t FindNearestAirfieldAmong(const std::vector<int16_t>& fields, int32_t x, int32_t y);
int16_t FindNearestAttackerAirfield(int32_t x, int32_t y, int32_t hq);
int16_t FindNearestSectorAirfield(int32_t x, int32_t y);

bool IsAttackerAirspace(int32_t x, int32_t y);
// While one is open, the airspace test finds the airfields near a point from a grid of map blocks and
// keeps its answers by point. Both are kept from scope to scope and made again when, on first use in
// a scope or after the place layout changed, an airfield is found to have moved, changed side or
// type, or been damaged or repaired. No airfield may change so while a scope is open (the passes
// that open one change none).
class AirspaceScope {
  public:
    AirspaceScope();
    ~AirspaceScope();
    AirspaceScope(const AirspaceScope&) = delete;
    AirspaceScope& operator=(const AirspaceScope&) = delete;
};
bool IsAttackerAirspaceOrOffMap(int32_t x, int32_t y);
// Inline: the clouds ask for the zone of every cell they drift over. Bit z of a table entry is set
// when the coordinate lies within zone z's span on that axis; the zone of a point is the first
// whose spans hold both, kWeatherZones for none.
constexpr int32_t kZoneSpanAxis = 2048;
struct ZoneSpanTables {
    uint8_t x[kZoneSpanAxis], y[kZoneSpanAxis];
};
extern const ZoneSpanTables kZoneSpanTables;
int32_t WeatherZoneBeyondTables(int32_t x, int32_t y);
inline int32_t GetWeatherZone(int32_t x, int32_t y) {
    if (gDataSet43 != 1) return 0;
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(kZoneSpanAxis) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(kZoneSpanAxis))
        return WeatherZoneBeyondTables(x, y);
    const uint32_t both = static_cast<uint32_t>(kZoneSpanTables.x[x]) & kZoneSpanTables.y[y];
    return both != 0 ? std::countr_zero(both) : kWeatherZones;
}
