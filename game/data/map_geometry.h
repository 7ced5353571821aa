// Map geometry shared by every rule: distances, raid route lengths and times,
// nearest-airfield searches, airspace and weather zones.
#pragma once

#include <array>
#include <cstdint>

struct Raid;

// Scenario map bounds (left, top, right, bottom); a right edge below 1 means the whole map.
struct MapBounds {
    int32_t left, top, right, bottom;
};
static_assert(sizeof(MapBounds) == 16);
extern MapBounds gMapBounds;

constexpr int32_t kOffMapDistance = 99999;
constexpr int32_t kWeatherZones = 6;

int32_t MapDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t MapDistanceRaw(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t FlightDistance(int16_t a, int16_t b);
int32_t DistanceToNearestRaid(int32_t x, int32_t y);

// The points a raid flies through in order: form-up, three inbound points,
// initial point, target, exit, three outbound points and home (the shuttle
// base when it has one), each {x, y}.
using RaidRoute = std::array<std::array<int32_t, 2>, 11>;
RaidRoute RaidRoutePoints(const Raid& r);
int32_t RaidRouteLength(int16_t raid);
int16_t CalcRaidAssembly(uint16_t raid);
void CalcOverTargetTime(int16_t raid, uint16_t* hour, uint16_t* minute);

int16_t FindNearestAirfield(int32_t x, int32_t y);
int16_t FindNearestAttackerAirfield(int32_t x, int32_t y, int32_t hq);
int16_t FindNearestSectorAirfield(int32_t x, int32_t y);

bool IsAttackerAirspace(int32_t x, int32_t y);
bool IsAttackerAirspaceOrOffMap(int32_t x, int32_t y);
int32_t GetWeatherZone(int32_t x, int32_t y);
