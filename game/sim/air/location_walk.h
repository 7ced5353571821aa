// Walking the places in x order over a window of map columns.
#pragma once

#include <cstdint>
#include <vector>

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

// The defender's places (side 1) of the x-sorted index, in its order; kept until the layout changes.
const std::vector<uint16_t>& DefenderPlacesByX();
// The position in that list of the first place whose x is x or more.
size_t FindDefenderPlaceByX(int32_t x);

// Calls fn(index, place) for the defender's places from x0 in x order while their x is below end:
// the places of side 1 that a walk of the whole index over those columns meets, in the same order.
// The list is read afresh at each place, since fn may change the layout (a place's size, say).
template <typename Fn> void ForEachDefenderPlaceBefore(int32_t x0, int32_t end, Fn fn) {
    for (size_t k = FindDefenderPlaceByX(x0);; ++k) {
        const std::vector<uint16_t>& places = DefenderPlacesByX();
        if (k >= places.size()) return;
        const int32_t i = places[k];
        if (gLocation[i].x >= end) return;
        fn(i, gLocation[i]);
    }
}
