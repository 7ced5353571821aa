// The patrol screen: units within reach of a map point, sent to patrol it
// when the screen closes.
#pragma once

#include <cstdint>

void AssignPatrolMenu(int32_t x, int32_t y);
