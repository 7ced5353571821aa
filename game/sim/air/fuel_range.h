// Fuel, range and the way home.
#pragma once

#include <cstdint>

int32_t RadiusToFuel(int32_t type, int32_t miles, int32_t altitude);
void SendFlightHome(int32_t flight);
void RaidFlightsGoHome(int32_t raid);
void CheckRaidLead(int32_t flight);
void CheckFlightFuel(int32_t flight);
void RaidCompletionCheck();
