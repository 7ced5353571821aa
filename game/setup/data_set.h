// Which database is loaded: 1 while the 1943/44 data is in the tables.
#pragma once

#include <cstdint>

extern uint16_t gDataSet43;
