// The way-home services the splitting and attrition rules call, until the
// fuel-and-range rules provide their own.
#pragma once

#include <cstdint>

#include "game/sim/air/fuel_range.h"

// A flight leaving its raid or its task turns home.
inline void TurnFlightHome(int32_t flight) {
    SendFlightHome(flight);
}
// Fuel the flight needs to reach its base from its present cell.
inline int32_t FuelNeededToBase(int32_t) {
    return 0;
}
