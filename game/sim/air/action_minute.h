// The action minute: the tick gate, one tick of movement and minute steps,
// and the test that ends the action day.
#pragma once

#include <cstdint>

extern uint32_t gTickCount; // ticks run so far

// Runs a tick when one is due; true when it ran.
bool OneMinute();
// True when the tick delay has passed since the last tick and the clock runs.
bool TickGate();
// True when the action day is over.
bool AllRaidsComplete();
// Turns every flight on the map straight home.
void SendAllFlightsHome();
