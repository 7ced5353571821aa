#include "game/data/data_set.h"

uint16_t gDataSet43;
