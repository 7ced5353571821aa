// The "Pick Unit:" list of the flights and places under a map click.
#pragma once

#include <cstdint>

struct MapPickRecord;

// Lets the player choose one of gPickFlights and the picked places; the
// choice lands in the record's flight or location.
void PickUnit(MapPickRecord* pick, int32_t a, int32_t b);
