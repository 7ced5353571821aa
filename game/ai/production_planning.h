// The computer's retooling of the defender's factory-machine slots toward the
// aircraft types in demand, with engine and parts lines kept in step.
#pragma once

#include <cstdint>

void PlanAircraftProduction();

// Index into the slot list (counts and devices of n slots) of a slot of the
// device whose machine count fits the wanted number, or -1.
int16_t FindFactorySlot(const int16_t* counts, const int16_t* devices, int16_t device, int16_t wanted,
                        int16_t n);
// A line device of the kind with machines to spare, or -1; needed and have are per device.
int16_t FindDonorLine(const int32_t* needed, const int32_t* have, int16_t lineKind, int16_t skip);

// The type that takes over a type's production line; 0 for none (or a type naming itself).
int32_t LineSuccessor(int32_t type);
