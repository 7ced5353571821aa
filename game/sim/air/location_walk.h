// Walking the places in x order over a window of map columns.
#pragma once

#include <cstdint>

#include "game/data/locations.h"

// Calls fn(index, place) for the places from x0 in x order while their x <= x1.
template <typename Fn> void ForEachLocationInColumns(int32_t x0, int32_t x1, Fn fn) {
    const uint32_t n = gLocationByXCount < static_cast<uint32_t>(kLocationSlots)
                           ? gLocationByXCount
                           : static_cast<uint32_t>(kLocationSlots);
    for (uint32_t k = static_cast<uint32_t>(FindLocationByX(x0)); k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        if (gLocation[i].x > x1) return;
        fn(static_cast<int32_t>(i), gLocation[i]);
    }
}
