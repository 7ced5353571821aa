// The scenario parameter file as it was read, kept in memory and saved with
// the game, and the two words the 1943/44 database load sets (24 and 22).
#pragma once

#include <cstdint>

constexpr int32_t kScenarioFileSize = 268248;

extern uint8_t gScenarioFile[kScenarioFileSize];
extern int32_t gScenarioSetupWords[2];
