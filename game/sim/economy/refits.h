// Field refits of new equipment into ready aircraft on a monthly schedule.
#pragma once

#include <cstdint>

void RefitAircraft();
bool UpgradePlaneDevice(int32_t plane, int32_t device);
bool AddPlaneDevice(int32_t plane, int32_t device, int32_t mountPosition, int32_t count);
