#include "ui/info/unit_list.h"

// The screen comes with the unit list; until then it shows nothing.
void UnitList(int16_t) {}
