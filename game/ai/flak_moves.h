// The computer defender's placing of flak guns and balloons.
#pragma once

#include <cstdint>

void AIFlakMove(int32_t budget);
void AIFlakMove43(int32_t budget);
