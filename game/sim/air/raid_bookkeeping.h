// Raid plane bookkeeping: groups booked into and out of raids, and the
// load-outs and fuel of the planes that fly them.
#pragma once

#include <cstdint>

#include "game/data/groups.h"
#include "game/data/raids_flights.h"

constexpr int32_t kNightBombDevice = 28;
constexpr uint8_t kInternalMount = 11;

extern int16_t gPlanningRaid; // the raid most recently taken up by raid planning

void AssignGroupToRaid(int32_t group, int32_t raid);
void RemoveGroupFromRaid(int32_t group, int32_t raid);
// Frees the raid and books its groups' planes back.
void CancelRaid(int32_t raid);
// which 0: fighter types; above 0: every other class; below 0: nothing.
int32_t CountRaidTypePlanes(int32_t raid, int32_t which);

// The groups booked into each raid (1 and up) in either slot, ascending, as
// one pass over the groups found them. Only the raid planning books a group:
// while it does not run, as through a launch pass, a raid's list holds every
// group still booked to it, and a reader checks each group afresh.
class RaidBookings {
  public:
    void Gather();
    // The raid's groups and `also` (when a group index), ascending, each once;
    // out holds kGroupSlots. Returns how many.
    int32_t Of(int32_t raid, int32_t also, int16_t* out) const;

  private:
    uint16_t start_[kRaidSlots + 1];
    int16_t group_[2 * kGroupSlots];
};

void MarkRaidBases(int32_t raid, const RaidBookings& booked);
// CancelRaid with the bookings gathered since the groups were last booked.
void CancelRaid(int32_t raid, const RaidBookings& booked);
void SetDropTankFuel(int32_t plane);
void SetPlaneLoadout(int32_t plane, int32_t group, int32_t type);
void SwapBombSlot(int32_t plane, int32_t slot);
// The fuel the plane can carry, at most required, after trading bombs for fuel.
int32_t TradeBombsForFuel(int32_t plane, int32_t required);
