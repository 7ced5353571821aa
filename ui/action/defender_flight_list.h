// Every defender flight in the air on one full screen, page by page.
#pragma once

#include <cstdint>

// Rows a line of the list's face apart, from y 70 to the screen's foot.
constexpr int32_t kFlightListRowStep = 15;
constexpr int32_t kFlightListRowsPerPage = (768 - 70) / kFlightListRowStep;

// A flight's row as the list prints it, column by column (an empty text
// prints nothing): number, speed, type and planes, unit, mission, where it
// is, its first way point.
constexpr int32_t kFlightListColumns = 7;
struct FlightListRow {
    char text[kFlightListColumns][64] = {};
};
FlightListRow FlightListRowOf(int32_t flight);

void DefenderFlightList();
