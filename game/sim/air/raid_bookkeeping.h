// Raid plane bookkeeping: groups booked into and out of raids, and the
// load-outs and fuel of the planes that fly them.
#pragma once

#include <cstdint>

constexpr int32_t kNightBombDevice = 28;
constexpr uint8_t kInternalMount = 11;

extern int16_t gPlanningRaid; // the raid most recently taken up by raid planning

void AssignGroupToRaid(int32_t group, int32_t raid);
void RemoveGroupFromRaid(int32_t group, int32_t raid);
// Frees the raid and books its groups' planes back.
void CancelRaid(int32_t raid);
// which 0: fighter types; above 0: every other class; below 0: nothing.
int32_t CountRaidTypePlanes(int32_t raid, int32_t which);
void MarkRaidBases(int32_t raid);
void SetDropTankFuel(int32_t plane);
void SetPlaneLoadout(int32_t plane, int32_t group, int32_t type);
void SwapBombSlot(int32_t plane, int32_t slot);
// The fuel the plane can carry, at most required, after trading bombs for fuel.
int32_t TradeBombsForFuel(int32_t plane, int32_t required);
