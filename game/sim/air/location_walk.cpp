#include "game/sim/air/location_walk.h"

#include <algorithm>

const std::vector<uint16_t>& DefenderPlacesByX() {
    static LayoutSlotList list;
    return list.Get([](std::vector<uint16_t>& out) {
        const uint32_t n = gLocationByXCount < static_cast<uint32_t>(kLocationSlots)
                               ? gLocationByXCount
                               : static_cast<uint32_t>(kLocationSlots);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t i = gLocationByX[k];
            if (i < static_cast<uint32_t>(kLocationSlots) && gLocation[i].side == 1)
                out.push_back(static_cast<uint16_t>(i));
        }
    });
}

size_t FindDefenderPlaceByX(int32_t x) {
    const std::vector<uint16_t>& places = DefenderPlacesByX();
    return static_cast<size_t>(
        std::partition_point(places.begin(), places.end(), [&](uint16_t i) { return gLocation[i].x < x; }) -
        places.begin());
}
