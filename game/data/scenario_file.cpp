#include "game/data/scenario_file.h"

uint8_t gScenarioFile[kScenarioFileSize];
int32_t gScenarioSetupWords[2];
