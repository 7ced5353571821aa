#include "ui/info/pilot_lists.h"

// The screen comes with the pilot lists; until then it shows nothing.
void LeadingPilots(int16_t) {}
