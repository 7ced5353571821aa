#include "ui/info/aircraft_type_lists.h"

// The screen comes with the aircraft type lists; until then it shows nothing.
void ShowSortiesLosses() {}
void ShowAircraftTotals(int16_t) {}
