// The defending side's industry: factory output into the device pool,
// production lines, aircraft in development and scheduled deliveries.
#pragma once

#include <cstddef>
#include <cstdint>

void Production();
void UpgradeFactoryDevice(int32_t location, int32_t slot, int32_t device);
// The rail area serving a place, or -1.
int32_t FindNearestRailArea(int32_t location, int32_t minCapacity);
// While one is held, FindNearestRailArea looks only at the rail areas in
// service when it was made: for a pass that asks for many places and moves,
// hands over or resizes no area meanwhile. Only one may be held at a time.
class ScopedRailAreaList {
  public:
    ScopedRailAreaList();
    // From a pass that has the defender's places of type area at hand:
    // every one of them, ascending, among any others.
    ScopedRailAreaList(const int16_t* places, size_t count);
    ~ScopedRailAreaList();
    ScopedRailAreaList(const ScopedRailAreaList&) = delete;
    ScopedRailAreaList& operator=(const ScopedRailAreaList&) = delete;
};
// Whether an aircraft type is in service this month.
bool PlaneTypeInService(int32_t type);
