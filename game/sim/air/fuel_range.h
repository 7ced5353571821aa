// Fuel, range and the way home.
#pragma once

#include <cstdint>

constexpr int32_t kHomeAltitude = 7000; // a flight home over enemy ground flies no lower

// Range formulas; a type whose climb or cruise data cannot be divided by
// has range 0, and the fuel for a radius is then its full fuel.
int32_t FuelToRadius(int32_t type, int32_t fuel);
int32_t RadiusToFuel(int32_t type, int32_t miles, int32_t altitude);
int32_t GetCombatRange(int32_t type, int32_t altitude);
int32_t GetRealRange(int32_t type, int32_t altitude);
int32_t GetEscortRange(int32_t type, int32_t fuel, int32_t altitude);

// Fuel the flight needs to get back to its base; 0 for no flight.
int32_t FuelNeededHome(int32_t flight);
void CheckFlightFuel(int32_t flight);
void SendFlightHome(int32_t flight);
void ReturnRaidFlight(int32_t flight);
void ReturnAlongRoute(int32_t flight);
void RaidFlightsGoHome(int32_t raid);
// True when it sent the flight home or replaced its raid's lead; otherwise it changed nothing.
bool CheckRaidLead(int32_t flight);
void ReplaceRaidLead(int32_t raid);
// The nearest bombing flight of the same raid, -1 when none.
int32_t NearestBomberFlight(int32_t flight);
void RaidCompletionCheck();
void RaiseFollowerAltitude(int32_t raid);
