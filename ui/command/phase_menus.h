// The planning screens of the phases.
#pragma once

#include <cstdint>

extern uint8_t gAutoPlan;

// The defender planning screen; may set gQuitGame or gLoadRequest.
void DefenderMenu();
