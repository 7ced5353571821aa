#include "game/data/scenario_file.h"

int32_t gScenarioSetupWords[2];
