// Air combat between two flights.
#pragma once

#include <cstdint>

void AirAttack(int32_t attacker, int32_t target);
