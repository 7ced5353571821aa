#include "ui/command/aircraft_type_pick.h"

// The list comes with the mission review; until then it shows nothing.
void PickAircraftType(int16_t) {}
