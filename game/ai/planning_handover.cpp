#include "game/ai/planning_handover.h"

int16_t gPlannedRaid = -1;
uint16_t gAiForcedTarget;
uint8_t gAiKeepRaidTime;
uint8_t gAiKeepRoute;
uint8_t gAiKeepAltitude;
uint8_t gPlanReconMissions;
uint8_t gPlanSweepMissions;
uint16_t gRaidKind;
uint8_t gReviewingMission;
uint8_t gTargetOnlyPlanning;
