#include "ui/info/location_detail.h"

uint8_t gDetailFromMap;

// The screen comes with the place detail; until then it shows nothing.
void ShowLocationDetail(int16_t) {}
