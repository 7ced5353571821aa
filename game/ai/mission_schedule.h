// A planned raid's times: start and departure minutes, and escort take-off
// delays that meet the bombers at a point of their route.
#pragma once

#include <cstdint>

void SetMissionSchedule(int32_t raid);
void SetEscortRendezvous(int32_t raid, int32_t group, int32_t x, int32_t y);
