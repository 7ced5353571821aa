// The two words the 1943/44 database load sets (24 and 22); the scenario
// parameter file image itself belongs to the import.
#pragma once

#include <cstdint>

#include "game/data/scenario_import.h"

extern int32_t gScenarioSetupWords[2];
