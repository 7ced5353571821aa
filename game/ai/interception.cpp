#include "game/ai/interception.h"

#include <cstdlib>

#include "game/data/raids_flights.h"

// These arrive with the computer player's interception control.
void AIInterceptRaids() {}
void AIScramble() {}

void GetFlightMidpoint(int32_t flight, int32_t* x, int32_t* y) {
    if (x == nullptr || y == nullptr) return;
    *x = *y = -1;
    if (!IsFlightIndex(flight)) return;
    const Flight& given = gFlight[flight];
    const int32_t lead = given.moveMode == 2 && IsFlightIndex(given.leader) ? given.leader : flight;
    const Flight& f = gFlight[lead];
    const FlightPos& p = gFlightPos[lead];
    int32_t endX = f.legEndX, endY = f.legEndY;
    if (std::abs(endX - p.x) + std::abs(endY - p.y) < 40 && given.wayX[1] > 0 && given.taskDone == 0) {
        endX = given.wayX[1];
        endY = given.wayY[1];
    }
    *x = (p.x + endX) / 2;
    *y = (p.y + endY) / 2;
}
