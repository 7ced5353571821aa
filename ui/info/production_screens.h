// The defender's factories and what they produce.
#pragma once

#include <cstdint>

void FactoryList();
// Engines and parts needed against those planned and made, and the switch
// that gives production to the player or to the computer.
void ProductionRequirements();
// Picks a slot's new product and starts its retooling.
void ChangeProductionLine(int16_t location, int16_t device, int16_t slot);

// The rewrite of a slot to line c: the retooling delay is 5 days a machine
// for the successor of the old line's aircraft once it is available, else 10.
void RetoolFactorySlot(int16_t location, int16_t slot, int16_t line);
