#include "ui/info/pick_unit.h"

// The list arrives with the location detail screens; until then the first
// object found stays picked.
void PickUnit(MapPickRecord*, int32_t, int32_t) {}
