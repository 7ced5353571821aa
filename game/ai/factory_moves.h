// The defender's industry moving on its own: damaged factories disperse their
// machines to quiet sites, and the 1943/44 factories grow over time.
#pragma once

#include <cstdint>

void MoveFactory();
void GrowFactories();
// Seeds the growth counters of the producing factory slots; the start of a 1944 campaign's growth.
void InitFactoryGrowth();

// Moves two points of capacity of a damaged ball-bearing plant to a new site.
void DisperseFactory(int16_t location);
// Moves one machine of a damaged 1940/41 factory to a shadow site; from 1943 MoveFactoryMachine43.
void MoveFactoryMachine(int16_t location, int16_t slot);
// Moves machines of a damaged factory, one per destination.
void MoveFactoryMachine43(int16_t location, int16_t slot);
