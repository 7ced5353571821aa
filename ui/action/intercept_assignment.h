// The intercept screen: units and patrols within reach of one detected raid,
// sent against it when the screen closes.
#pragma once

#include <cstdint>

// May return with 10000 added to gSelectedItem: the recall screen is wanted.
void AssignInterceptMenu(int16_t raidFlight);
