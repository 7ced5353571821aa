// The defending side's industry: factory output into the device pool,
// production lines, aircraft in development and scheduled deliveries.
#pragma once

#include <cstdint>

void Production();
void UpgradeFactoryDevice(int32_t location, int32_t slot, int32_t device);
// The rail area serving a place, or -1.
int32_t FindNearestRailArea(int32_t location, int32_t minCapacity);
// Whether an aircraft type is in service this month.
bool PlaneTypeInService(int32_t type);
