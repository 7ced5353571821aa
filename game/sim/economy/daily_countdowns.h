// The daily countdowns: front delays, place delays, retooling, capture
// timers, group arrivals and pilot unavailability.
#pragma once

void ReduceTimeDelay();
