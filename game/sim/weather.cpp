#include "game/sim/weather.h"

CloudCell gCloudCell[kCloudZones][kCloudCellsPerZone];
uint32_t gZoneCloudCount[kCloudZones];
int32_t gCloudFieldWidth = 1024, gCloudFieldHeight = 768;
