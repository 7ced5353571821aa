#include "game/data/locations.h"

Location gLocation[kLocationSlots];
LocationPos gLocationPos[kLocationSlots];
HQDoctrine gHQDoctrine[kLocationSlots];
uint32_t gLocationCount;
uint32_t gLocationByX[kLocationSlots];
uint32_t gLocationByXCount;
uint32_t gLocationPickList[kLocationSlots];
uint32_t gPickLocationCount;
