// Calendar services of the running campaign.
#pragma once

#include <cstdint>

// The parameter block of a scenario in the loaded scenario file, or null.
const uint8_t* GetScenarioOptions(int32_t scenarioId);
