/*
 * Defines the data set word, zero until other code sets it.
 */
#include "game/setup/data_set.h"

uint16_t gDataSet43;
