#include "ui/command/mission_schedule.h"

// The schedule arrives with the raid builders.
void SetMissionSchedule(int32_t) {}
void SetEscortRendezvous(int32_t, int32_t, int32_t, int32_t) {}
