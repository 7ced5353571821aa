/*
 * Sums a raid's per-type aircraft tallies into three counts and finds the location slot nearest to
 * a map point. Both tally queries zero their outputs, check the raid index, then share one summing
 * loop and differ only in the array they read.
 */
#include "ui/kit/raid_report_queries.h"

#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"

namespace {

void SumTally(const uint16_t (&tally)[500], int16_t* first, int16_t* second, int16_t* third) {
    int16_t a = 0, b = 0, c = 0;
    for (int32_t i = 0; i < 500; i++) {
        const int32_t v = tally[i];
        if (v <= 0) continue;
        // The type index decides before the class does: types 0 to 200 go to the third count, so 3
        // aircraft of type 200 add 3 there whatever their planeClass.
        if (i < 201)
            c = int16_t(c + v);
        else if (gPlaneType[i].planeClass == 0)
            a = int16_t(a + v);
        else
            b = int16_t(b + v);
    }
    *first = a;
    *second = b;
    *third = c;
}

} // namespace

void SumRaidFateTally(int16_t raid, int16_t* first, int16_t* second, int16_t* third) {
    *first = *second = *third = 0;
    if (raid < 0 || raid >= kRaidSlots) return;
    SumTally(gRaid[raid].destroyedByType, first, second, third);
}

void SumRaidLossTally(int16_t raid, int16_t* first, int16_t* second, int16_t* third) {
    *first = *second = *third = 0;
    if (raid < 0 || raid >= kRaidSlots) return;
    SumTally(gRaid[raid].damagedByType, first, second, third);
}

int16_t FindNearestAnyLocation(int32_t x, int32_t y) {
    int16_t best = -1;
    int32_t bestDistance = 9999;
    for (int32_t i = 0; i < kLocationSlots; i++) {
        const Location& l = gLocation[i];
        // A coordinate below 1 takes the slot out of the search.
        if (l.x < 1 || l.y < 1) continue;
        const int32_t d = MapDistance(x, y, l.x, l.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = int16_t(i);
        }
    }
    return best;
}
