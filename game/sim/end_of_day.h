// The end of the day: the rest of the game day in one step, then the
// overnight processes in their fixed order.
#pragma once

#include <cstdint>

void EndDay();
// The whole overnight list, beginning with EndDay.
void EndOfDayList();

// One process of the list, by the name of the service it runs.
struct EndOfDayStep {
    const char* name;
    void (*run)();
};
const EndOfDayStep* EndOfDaySteps(int32_t* count);
// Called with each step's name before it runs; null for none.
extern void (*gEndOfDayStepHook)(const char* name);
