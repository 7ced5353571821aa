// Who commands each side: 0 computer attacker, 1 computer defender,
// 2 both human, 3 both computer.
#pragma once

#include <cstdint>

extern uint16_t gControlMode;
