// The economy's switch of a factory slot to a new device, as the computer's
// production planning calls it.
#pragma once

#include <cstdint>

void UpgradeFactoryDevice(int32_t location, int32_t slot, int32_t device);
