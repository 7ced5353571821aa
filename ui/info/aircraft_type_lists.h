// Sorties and losses by aircraft type, and the aircraft received.
#pragma once

#include <cstdint>

void ShowSortiesLosses();
void ShowAircraftTotals(int16_t side);
